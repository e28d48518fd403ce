// Names that are no files at every prompt that writes one, entries that are no regular
// files where a file is read, and a run that ends with a file still open on the printer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "run_app.h"
#include "support/screen_text.h"

namespace korv::e2e {
namespace {

std::string textRow(const std::vector<uint8_t>& v, int row) {
    return testing::framedRow(v, row, 39);
}

// Every entry under `dir` with its size, hidden ones included.
std::map<std::string, uintmax_t> entries(const fs::path& dir) {
    std::map<std::string, uintmax_t> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? e.file_size() : 0;
    return out;
}

// A name as a quoted text of a key script.
std::string quoted(const std::string& name) {
    std::string t = "\"";
    for (char c : name) {
        if (c == '\\' || c == '"') t += '\\';
        t += c;
    }
    return t + "\"";
}

TEST(FileNames, DotNamesAreBadFileNamesAtEveryWritingPrompt) {
    const fs::path dir = programHome("dot-names");
    ASSERT_EQ(runScript(dir, "n\n").exitCode, 0);  // the first start seeds the data drive
    fs::create_directories(dir / "home" / "B" / "SUB");
    // Each prompt that writes a file, the name typed where the placeholder is.
    const std::vector<std::pair<std::string, std::string>> prompts = {
        {"picture", "F2 r Right*5 Enter y F8 s @ Enter y"},
        {"block", "F2 r Right*5 Enter y F7 C Right*10 Down*10 Enter @ Enter"},
        {"shape", "F6 d F6 E @ Enter"},
        {"macro", "Alt-K c @ Enter"},
    };
    const char* const names[] = {"..", ".", "B:.", "C:..", "\\..", "\\.", "SUB\\..", "B:SUB\\."};
    for (const auto& [what, keys] : prompts) {
        for (const char* name : names) {
            SCOPED_TRACE(what + " named " + name);
            const auto before = entries(dir);
            std::string script = keys;
            script.replace(script.find('@'), 1, quoted(name));
            const AppRun r = runScript(dir, "n " + script + "\n");
            EXPECT_EQ(r.exitCode, 0) << r.output;
            const std::vector<uint8_t> v = readBytes(dir / "video.bin");
            ASSERT_EQ(v.size(), 16384u);
            // A lone "." the file-name prompt itself takes as the current directory, so
            // it never reaches a writer; every other form is refused as a bad name.
            if (std::string(name) != ".") {
                EXPECT_EQ(textRow(v, 8).substr(0, 8), "Error 64");
            }
            // Nothing was written, in the drives or beside them (the run's own script
            // and screen dump aside).
            // (The undo history, in the current folder, follows every kept command.)
            auto after = entries(dir);
            auto was = before;
            for (auto* m : {&after, &was}) {
                m->erase("script.keys");
                m->erase("video.bin");
                std::erase_if(*m, [](const auto& e) { return e.first.ends_with("undo.history"); });
            }
            EXPECT_EQ(after, was);
        }
    }
}

TEST(FileNames, EntriesThatAreNoFilesAreRefusedAtOnce) {
    const fs::path dir = programHome("no-files");
    ASSERT_EQ(runScript(dir, "n\n").exitCode, 0);
    ASSERT_EQ(::mkfifo((dir / "home" / "B" / "PIPE.PIC").c_str(), 0644), 0);
    fs::create_directories(dir / "home" / "B" / "DIR.PIC");
    const auto t0 = std::chrono::steady_clock::now();
    writeText(dir / "script.keys", "n F8 o \"PIPE\" Enter\n");
    const AppRun open = runApp(dir,
                               "--headless --keys script.keys --home home --dump-video video.bin "
                               "--watchdog 10");
    EXPECT_EQ(open.exitCode, 0) << open.output;
    const std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(textRow(v, 8).substr(0, 8), "Error 75");
    EXPECT_EQ(textRow(v, 9), "Not a file");
    // The converter refuses the same entry at once.
    const AppRun convert = runApp(dir, "convert home/B/PIPE.PIC -o pipe.png");
    EXPECT_EQ(convert.exitCode, 1);
    EXPECT_NE(convert.output.find("not a regular file"), std::string::npos) << convert.output;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
}

TEST(FileNames, ARunEndsWithAFileOpenOnThePrinter) {
    // A macro recorded to LPT1 is still open when the script ends: at the exit its last
    // bytes go to the printer, which is still there (the sanitizer build runs this too).
    const fs::path dir = programHome("exit-printer");
    const AppRun r = runScript(dir, "n PrintScreen Alt-K c \"LPT1\" Enter F2 r Right*5 Enter y\n",
                               "--printer printer.out");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    const std::vector<uint8_t> printed = readBytes(dir / "printer.out");
    const std::string text(printed.begin(), printed.end());
    EXPECT_NE(text.find('|'), std::string::npos) << "the macro's first line reached the printer";
}

}  // namespace
}  // namespace korv::e2e
