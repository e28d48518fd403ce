#pragma once
// A program over a machine whose host has no keys, with drive C: in a fresh folder, for
// fuzz targets that feed one of the program's text files.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/program_root.h"
#include "program/program.h"

namespace korv::fuzzing {

// A host that has no keys: a reader that waits for one ends the run (HostQuit).
class NoKeysHost : public Host {
  public:
    void present(const VideoMemory&) override {}
    bool pump(InputSink&, bool wait) override { return !wait; }
    void playAudio(const int16_t*, size_t, int) override {}
    size_t audioQueued() const override { return 0; }
    int64_t nowMillis() override { return 0; }
    void sleepMillis(int) override {}
};

// The picture, block, font and program-text extensions the block menu's files take their
// kind from, in work mode 1 on the four-colour screen.
inline void blockFilesInModeOne(Machine& machine, Program& p) {
    machine.setMode(1);
    p.screen.workMode = 1;
    p.msg.fileExt[2] = "PIC";
    p.msg.fileExt[3] = "BLK";
    p.msg.fileExt[4] = "FNT";
    p.msg.fileExt[14] = "BAS";
}

struct ProgramWithFile {
    NoKeysHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    std::filesystem::path drive;

    // Writes `bytes` as `name` on drive C:, which is made current.
    ProgramWithFile(const std::string& name, const uint8_t* bytes, size_t size) {
        drive =
            std::filesystem::temp_directory_path() / ("korv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(drive);
        std::ofstream(drive / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        machine.dos.mapDrive('C', drive);
        machine.dos.selectDrive('C');
        p.start.startDrive = "C:";
        p.start.startDir = "";
    }
    // The same with the file's bytes given as text (an old file a writer goes over).
    ProgramWithFile(const std::string& name, std::string_view old)
        : ProgramWithFile(name, reinterpret_cast<const uint8_t*>(old.data()), old.size()) {}
    // The folder goes with the run: a later target given the same process id would
    // otherwise find this one's files on its drive.
    ~ProgramWithFile() {
        std::error_code ec;
        std::filesystem::remove_all(drive, ec);
    }
};

}  // namespace korv::fuzzing
