/*
 * Ties the services' callbacks to the free functions that carry them out, and runs a program from
 * start-up to its end. The callbacks only forward, so a program made here reaches the families
 * through one shared object. A run leaves by exception, which is turned into a RunEnd for the
 * host.
 */
#include "core/program_root.h"

#include "core/main_loop.h"
#include "core/startup.h"
#include "layers/layers.h"
#include "macros/abort_check.h"
#include "macros/macro_files.h"
#include "store/picture_file.h"
#include "text/text_tool.h"
#include "ui/pointing_devices.h"

namespace korv {

void FamilyCallbacks::readMacroItem(Program& p) {
    // The korv:: prefix is needed: a bare readMacroItem(p) would find this member first and call
    // itself without end.
    korv::readMacroItem(p);
}
void FamilyCallbacks::recordItem(Program& p, std::string& item) {
    korv::recordItem(p, item);
}
void FamilyCallbacks::pauseCommand(Program& p) {
    korv::pauseCommand(p);
}
void FamilyCallbacks::abortCheck(Program& p) {
    runAbortCheck(p);
}
std::string FamilyCallbacks::pollPointer(Program& p) {
    return korv::pollPointer(p);
}
void FamilyCallbacks::layerMarks(Program& p) {
    korv::layerMarks(p);
}
void FamilyCallbacks::textInsertionPoint(Program& p) {
    korv::textInsertionPoint(p);
}
void FamilyCallbacks::saveChangedLayers(Program& p) {
    korv::saveChangedLayers(p);
}

FamilyCallbacks& familyCallbacks() {
    static FamilyCallbacks calls;
    return calls;
}

Program makeProgram(Machine& machine) {
    return Program(machine, familyCallbacks());
}

namespace {

// The backups of the keys go to the background writer while the program runs; every file
// it was given is written when the run ends, however it ends.
class BackgroundSavesWhileRunning {
  public:
    explicit BackgroundSavesWhileRunning(Program& p) : p_(p) {
        // The flag is read once, before start-up runs; this object does not pass on a later
        // change.
        p.machine.dos.setBackgroundSaves(p.backup.writeInBackground);
    }
    ~BackgroundSavesWhileRunning() { endBackgroundSaves(p_); }
    BackgroundSavesWhileRunning(const BackgroundSavesWhileRunning&) = delete;
    BackgroundSavesWhileRunning& operator=(const BackgroundSavesWhileRunning&) = delete;

  private:
    Program& p_;
};

}  // namespace

RunEnd runProgram(Program& p) {
    // Declared outside the try, so its destructor runs after a handler has built the result.
    const BackgroundSavesWhileRunning saves(p);
    try {
        mainLoop(p, startUp(p));
    } catch (const StartFailure& f) {
        // StartFailure derives from ProgramExit, so it must be caught first or its message would
        // be lost.
        return {RunEnd::Kind::startFailed, 1, f.message};
    } catch (const ProgramExit& e) {
        return {RunEnd::Kind::exited, e.code, {}};
    } catch (const HostQuit&) {
        return {RunEnd::Kind::hostQuit, 0, {}};
    } catch (const RuntimeError& e) {
        return {RunEnd::Kind::runtimeError, e.code, {}};
    }
    return {};  // the main loop does not return
}

}  // namespace korv
