#pragma once
// A program over a machine over a scripted fake host, with drive C: in a fresh host
// folder, and a message file that tests can write item by item.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/fake_host.h"
#include "program/program.h"
#include "support/hooked_callbacks.h"
#include "support/screen_text.h"
#include "video/video_memory.h"

namespace korv::testing {

namespace fs = std::filesystem;

// Keeps the screen as it was each time the machine showed it (before every key it waits
// for), so a test can see what was on the screen while a question waited.
struct ScreenRecordingHost : FakeHost {
    std::vector<std::vector<uint8_t>> frames;
    void present(const VideoMemory& video) override {
        frames.emplace_back(video.bytes.begin(), video.bytes.end());
    }
};

struct ProgramOnDisk {
    ScreenRecordingHost host;
    Machine machine{host};
    HookedCallbacks hooks;
    Program program{machine, hooks};
    fs::path drive;

    explicit ProgramOnDisk(const std::string& name) {
        static int serial = 0;
        drive = fs::temp_directory_path() / ("korv-core-" + std::to_string(::getpid()) + "-" +
                                             name + "-" + std::to_string(serial++));
        fs::remove_all(drive);
        fs::create_directories(drive);
        machine.dos.mapDrive('C', drive);
        machine.dos.selectDrive('C');
        // The configuration file (kind 11 is "E11" in MessageLines) with the start-up
        // values, so that a start-up here is no first run with its set-up screen.
        writeFile("VANTORL.E11", "1,\"B:\",10,\"B:\",0,1,0,0,0,2,8,5,\"V\",5,0\r\n");
    }
    ~ProgramOnDisk() { fs::remove_all(drive); }

    // A folder of drive C: mapped as the data drive B:, with the four-colour screen and
    // the start and data paths the file commands resolve names against.
    fs::path mapWorkDrive(const std::string& folder = "work") {
        const fs::path work = drive / folder;
        fs::create_directories(work);
        machine.dos.mapDrive('B', work);
        machine.setMode(1);
        program.start.startDrive = "C:";
        program.start.dataPath = "B:";
        return work;
    }

    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(drive / name, std::ios::binary) << bytes;
    }
    // One waiting pump types these keys.
    void typeKeys(const std::vector<std::string>& keys) { host.onWait.push_back(keys); }
};

// The lines of a message file in the layout the program reads, each to be joined with
// CR LF: 170 menu lines, 127 "n,text" pairs, 15 extensions, 9 single strings.
struct MessageLines {
    std::vector<std::string> menu, prompts, extensions, words;

    MessageLines() {
        for (int i = 0; i < 170; ++i) menu.push_back("m" + std::to_string(i));
        for (int n = 1; n <= 127; ++n)
            prompts.push_back(std::to_string(n) + ",p" + std::to_string(n));
        for (int n = 1; n <= 15; ++n) extensions.push_back("E" + std::to_string(n));
        for (int n = 1; n <= 9; ++n) words.push_back("w" + std::to_string(n));
    }

    std::string text() const {
        std::string t;
        for (const auto* part : {&menu, &prompts, &extensions, &words})
            for (const std::string& line : *part) t += line + "\r\n";
        return t;
    }
};

}  // namespace korv::testing
