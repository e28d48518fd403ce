// Every writer of the program against a failing disk: a preloaded shim (shim/fault_shim.cpp)
// makes one call of the save fail (the temporary file's creation, a write, the flush, the
// close, the rename) with an I/O error or a full disk.  Each time the error screen shows
// the error with its message, the file that was there is whole, and the program reads the
// next key: after the screen's key, a picture saved with the disk working again is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "run_app.h"
#include "support/screen_text.h"

namespace korv::e2e {
namespace {

std::string promptText(int n) {
    return shippedPromptText(n);
}

std::string textRow(const std::vector<uint8_t>& v, int row) {
    return testing::framedRow(v, row, 39);
}

struct Writer {
    const char* what;
    std::string keys;   // after the opening "n"
    const char* drive;  // the folder of the home the file is in
    const char* file;
    bool inPlace;                 // written in place (a random file): no temporary file to make
    bool synced = true;           // flushed to the disk before the rename (not the backup)
    std::string after = "x";      // the keys that leave the error screen for the main loop
    std::string createKeys = "";  // the keys up to a failing creation, when it comes early
};

// The tenth keep writes the automatic backup in the background: its failure is shown at
// the key after it (here a cursor step), not during the keep.
const std::string tenKept = [] {
    std::string s;
    for (int i = 0; i < 10; ++i) s += "F2 r Right*2 Enter y ";
    return s + "Right";
}();

const Writer writers[] = {
    {"picture", "F2 r Right*5 Enter y F8 s \"PIC1\" Enter y", "B", "PIC1.PIC", false},
    {"backup", tenKept, "B", "BACKUP1.PIC", false, false},
    {"block", "F2 r Right*5 Enter y F7 C Right*10 Down*10 Enter \"SQ\" Enter", "B", "SQ.BLK",
     false},
    {"shape", "F6 d F6 E \"SHP1\" Enter", "B", "SHP1.SHP", false},
    {"macro", "Alt-K c \"MAC1\" Enter F2 r Right*5 Enter y Alt-K e", "B", "MAC1.MAC", false, true,
     "x", "Alt-K c \"MAC1\" Enter"},
    // The set-up screen comes back after the error screen: Esc leaves it.
    {"configuration", "Ctrl-S Ctrl-S", "C", "VANTORL.CFG", false, true, "x Esc"},
    {"position memory", "Ctrl-Enter Alt-1", "B", "VANTORL.DOC", true},
    {"font glyph", "F2 r Right*5 Enter y F7 C Right*7 Down*7 Enter \"C:FONT.FNT\" Enter A", "C",
     "FONT.FNT", true},
};

// The environment that preloads the fault shim: in `folder`, the call `call` of a save of
// `file` fails with `errnoValue`.  Under the sanitizers their runtime is not first in the
// preload list: it is told that this is meant.
std::string shimEnvironment(const fs::path& folder, const std::string& file,
                            const std::string& call, int errnoValue) {
    return "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 "
           "LD_PRELOAD='" KORV_FAULT_SHIM "' KORV_SHIM_DIR='" +
           folder.string() + "' KORV_SHIM_NAME='" + file + "' KORV_SHIM_CALL=" + call +
           " KORV_SHIM_ERRNO=" + std::to_string(errnoValue);
}

struct Fault {
    const char* call;
    int errnoValue;
};
const Fault faults[] = {{"create", EIO}, {"create", ENOSPC}, {"write", EIO}, {"write", ENOSPC},
                        {"fsync", EIO},  {"fsync", ENOSPC},  {"close", EIO}, {"close", ENOSPC},
                        {"rename", EIO}, {"rename", ENOSPC}};

TEST(WriterFaults, EveryWriterReportsTheFailureKeepsTheOldFileAndGoesOn) {
    const fs::path dir = programHome("writer-faults");
    ASSERT_EQ(runScript(dir, "n\n").exitCode, 0);  // the first start seeds the data drive
    const fs::path home = fs::absolute(dir / "home");
    for (const Writer& w : writers) {
        for (const Fault& f : faults) {
            const std::string call = f.call;
            if (w.inPlace && call != "write" && call != "close") continue;
            if (!w.synced && call == "fsync") continue;
            SCOPED_TRACE(std::string(w.what) + ", " + call + " fails with " +
                         (f.errnoValue == EIO ? "EIO" : "ENOSPC"));
            const fs::path file = home / w.drive / w.file;
            // The file as the user had it: the shipped or saved one, or an old one.
            if (!fs::exists(file)) writeText(file, std::string("an older ") + w.what + "\r\n");
            const std::vector<uint8_t> old = readBytes(file);
            fs::remove(home / "B" / "NEXT.PIC");
            const std::string env = shimEnvironment(home / w.drive, w.file, call, f.errnoValue);
            // The run that ends at the error screen, and the one that goes on after it.
            const std::string keys =
                call == "create" && !w.createKeys.empty() ? w.createKeys : w.keys;
            writeText(dir / "script.keys", "n " + keys + "\n");
            AppRun r = runApp(
                dir, "--headless --keys script.keys --home home --dump-video video.bin", env);
            EXPECT_EQ(r.exitCode, 0) << r.output;
            const std::vector<uint8_t> v = readBytes(dir / "video.bin");
            ASSERT_EQ(v.size(), 16384u);
            const int code = f.errnoValue == EIO ? 57 : 61;
            EXPECT_EQ(textRow(v, 8).substr(0, promptText(77).size() + 3),
                      promptText(77) + " " + std::to_string(code));
            EXPECT_EQ(textRow(v, 9), code == 57 ? "Device I/O error" : promptText(80));
            EXPECT_EQ(readBytes(file), old);
            for (const auto& e : fs::directory_iterator(home / w.drive))
                EXPECT_FALSE(e.path().filename().string().starts_with(".korv-save-")) << e.path();

            writeText(dir / "script.keys",
                      "n " + keys + " " + w.after + " F8 s \"NEXT\" Enter y\n");
            r = runApp(dir, "--headless --keys script.keys --home home", env);
            EXPECT_EQ(r.exitCode, 0) << r.output;
            EXPECT_EQ(readBytes(file), old);
            EXPECT_TRUE(fs::exists(home / "B" / "NEXT.PIC"));
        }
    }
}

// A save the user asks for waits for the folder too, after the rename: when that flush
// fails, the error screen says so.  The picture under its name is then the new one, whole
// (the same bytes as the save of the same picture on a working disk), and no temporary
// file is left.
TEST(WriterFaults, AFolderThatCannotBeFlushedAfterTheSaveIsReported) {
    const fs::path dir = programHome("writer-faults-folder");
    ASSERT_EQ(runScript(dir, "n\n").exitCode, 0);
    const fs::path home = fs::absolute(dir / "home");
    const std::string keys = "n F2 r Right*5 Enter y F8 s \"PIC1\" Enter y";
    writeText(dir / "script.keys", keys + " F8 s \"GOOD\" Enter y\n");
    ASSERT_EQ(runApp(dir, "--headless --keys script.keys --home home").exitCode, 0);
    const std::vector<uint8_t> good = readBytes(home / "B" / "GOOD.PIC");
    fs::remove(home / "B" / "PIC1.PIC");

    writeText(dir / "script.keys", keys + "\n");
    const std::string env = shimEnvironment(home / "B", "PIC1.PIC", "dirsync", EIO);
    const AppRun r =
        runApp(dir, "--headless --keys script.keys --home home --dump-video video.bin", env);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(textRow(v, 8).substr(0, promptText(77).size() + 3), promptText(77) + " 57");
    EXPECT_EQ(textRow(v, 9), "Device I/O error");
    EXPECT_EQ(readBytes(home / "B" / "PIC1.PIC"), good);
    for (const auto& e : fs::directory_iterator(home / "B"))
        EXPECT_FALSE(e.path().filename().string().starts_with(".korv-save-")) << e.path();
}

}  // namespace
}  // namespace korv::e2e
