#pragma once
// A program over a machine whose host has no keys, with drive C: in a fresh folder, for
// fuzz targets that feed one of the program's text files.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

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
    // The folder goes with the run: a later target given the same process id would
    // otherwise find this one's files on its drive.
    ~ProgramWithFile() {
        std::error_code ec;
        std::filesystem::remove_all(drive, ec);
    }
};

}  // namespace korv::fuzzing
