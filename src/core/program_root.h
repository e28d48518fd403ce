#pragma once
// The composition root: the one place that builds a program with the families'
// callbacks and runs it from start-up through the main loop.  The window, the page, the
// headless host, the tests, the benchmarks and the fuzz targets all build and run the
// program through it.
#include <string>

#include "program/program.h"

namespace korv {

// The routines of the families that the services call back (program/callbacks.h).  A
// test may derive from it to watch or replace one of them.
class FamilyCallbacks : public Callbacks {
  public:
    void readMacroItem(Program& p) override;
    void recordItem(Program& p, std::string& item) override;
    void pauseCommand(Program& p) override;
    void abortCheck(Program& p) override;
    std::string pollPointer(Program& p) override;
    void layerMarks(Program& p) override;
    void textInsertionPoint(Program& p) override;
    void saveChangedLayers(Program& p) override;
};

// The families' callbacks: they hold no state, so one serves every program.
FamilyCallbacks& familyCallbacks();

// A program over `machine` with the families' callbacks.
Program makeProgram(Machine& machine);

// How a run of the program ended.
struct RunEnd {
    enum class Kind {
        exited,        // through the program's own way out; `code` is its exit code
        hostQuit,      // the host ended the run (the script ran out, the window closed)
        startFailed,   // start-up could not go on (its texts); `message` says why
        runtimeError,  // an error nothing in the program handled; `code` is its number
    };
    Kind kind = Kind::exited;
    int code = 0;
    std::string message;
};

// The program from its start-up to its end.
RunEnd runProgram(Program& p);

}  // namespace korv
