#include <gtest/gtest.h>

#include "run_app.h"

namespace korv::e2e {
namespace {

TEST(CommandLine, VersionAndHelp) {
    fs::path dir = freshDir("version");
    AppRun v = runApp(dir, "--version");
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.output, "korvantelix 3.75\n");
    AppRun h = runApp(dir, "--help");
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_EQ(h.output.rfind("Usage: korvantelix", 0), 0u) << h.output;
    EXPECT_FALSE(fs::exists(dir / "home"));  // neither touches the drives
}

TEST(CommandLine, BadUsageExitsWithTwo) {
    fs::path dir = freshDir("usage");
    for (const char* args :
         {"--bogus", "stray", "--keys x.keys", "--headless --keys", "--seed 40000", "--seed 1x",
          "--headless --clock '13-01-1990 00:00:00'", "--drive C", "--drive 1=/tmp", "--version=3",
          "--clock '01-01-1990 00:00:00'"}) {
        AppRun r = runApp(dir, args);
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
        EXPECT_NE(r.output.find("korvantelix: "), std::string::npos) << args;
    }
}

TEST(CommandLine, TheKeyTestIsRefusedHeadless) {
    // The key test takes its keys from a window: headless it is refused at once instead
    // of waiting for ever (the test runs under a time limit to show it does not wait).
    fs::path dir = freshDir("key-test-headless");
    writeText(dir / "s.keys", "a b\n");
    for (const char* args : {"--headless --key-test --keys s.keys", "--key-test --headless",
                             "--headless --key-test --keys s.keys --screenshot k.png"}) {
        AppRun r = runApp(dir, std::string(args), "timeout 20");
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
        EXPECT_NE(r.output.find("--key-test"), std::string::npos) << args << ": " << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << args << ": " << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "k.png"));
}

TEST(CommandLine, ScriptFaultsExitWithTwoAndSayWhere) {
    fs::path dir = freshDir("script");
    struct Case {
        const char* script;
        const char* where;
    } cases[] = {
        {"Enter\n  Bogus", "line 2, column 3"},
        {"[Right Right", "line 1, column 1"},
        {"Right ]", "line 1, column 7"},
    };
    for (const Case& c : cases) {
        AppRun r = runScript(dir, c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.output.find(c.where), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "video.bin"));  // nothing ran
    }
}

// Options glued with "=", and the key script read from standard input.  With a help file
// in the start directory the opening question waits; "n" answers it and Right moves the
// dot cursor from (150, 100) to (151, 100): bits 1-0 of byte 50 x 80 + 37.
TEST(CommandLine, GluedValuesAndScriptOnStandardInput) {
    fs::path dir = freshDir("glued");
    fs::create_directories(dir / "home/C");
    fs::copy(KORV_DATA_DIR, dir / "home/C", fs::copy_options::recursive);
    writeText(dir / "home/C/VANTORL.HLP", "");
    // A first run: the set-up screen comes first and Esc leaves it unsaved.
    writeText(dir / "in.keys", "Esc n Right");
    AppRun r = runApp(dir, "--headless --keys=- --home=home --dump-video=v.bin < in.keys");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "v.bin");
    ASSERT_EQ(video.size(), 16384u);
    EXPECT_EQ(video[4037], 0x03);
}

TEST(CommandLine, MissingScriptIsAnError) {
    fs::path dir = freshDir("missing");
    AppRun r = runApp(dir, "--headless --keys nowhere.keys --home home");
    EXPECT_EQ(r.exitCode, 1) << r.output;
}

TEST(CommandLine, DriveThatIsNoFolderIsAnError) {
    fs::path dir = freshDir("drive");
    AppRun r = runScript(dir, "Esc", "--drive D=" + (dir / "absent").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
}

TEST(CommandLine, WindowlessBuildSaysSo) {
    fs::path dir = freshDir("window");
    AppRun r = runApp(dir, "--home home", "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// A start that cannot go on says why on standard error and ends with status 1 (a bad
// message file) or 2 (a printer file in a folder that does not exist).
TEST(CommandLine, StartThatCannotGoOnSaysWhy) {
    fs::path dir = freshDir("unusable");
    fs::create_directories(dir / "own");
    writeText(dir / "own/VANTORL.TXT", "");
    writeText(dir / "own/VANTORL.HLP", "");
    writeText(dir / "script.keys", "Esc");
    AppRun r = runApp(dir, "--headless --keys script.keys --home home --drive C=own");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("own/VANTORL.TXT is empty"), std::string::npos) << r.output;

    fs::path fresh = programHome("printer");
    writeText(fresh / "script.keys", "Esc");
    r = runApp(fresh, "--headless --keys script.keys --home home --printer nowhere/out.prn");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("does not exist"), std::string::npos) << r.output;
    EXPECT_EQ(runApp(fresh, "--headless --keys script.keys --home home --printer out.prn").exitCode,
              0);
}

// A first run that a full disk cut short is made whole by the next start: a message
// file left empty and a help file left half are seeded again.
TEST(Home, SeedingCutShortIsRepairedAtTheNextStart) {
    fs::path dir = freshDir("repair");
    ASSERT_EQ(runScript(dir, "Esc").exitCode, 0);
    fs::remove(dir / "home/seeded.lst");  // as an older seeding left it: no record
    writeText(dir / "home/C/VANTORL.TXT", "");
    std::vector<uint8_t> help = readBytes(fs::path(KORV_DATA_DIR) / "VANTORL.HLP");
    writeText(dir / "home/C/VANTORL.HLP", std::string(help.begin(), help.begin() + 1000));
    ASSERT_EQ(runScript(dir, "Esc").exitCode, 0);
    EXPECT_EQ(readBytes(dir / "home/C/VANTORL.TXT"),
              readBytes(fs::path(KORV_DATA_DIR) / "VANTORL.TXT"));
    EXPECT_EQ(readBytes(dir / "home/C/VANTORL.HLP"), help);
}

TEST(Home, FirstRunMakesTheDrivesUnderXdgDataHome) {
    fs::path dir = freshDir("xdg");
    writeText(dir / "script.keys", "Esc");
    AppRun r =
        runApp(dir, "--headless --keys script.keys", "XDG_DATA_HOME='" + dir.string() + "/xdg'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* d : {"A", "B", "C"})
        EXPECT_TRUE(fs::is_directory(dir / "xdg/korvantelix" / d));
}

TEST(Home, FirstRunSeedsTheStartDirectoryWithTheDataFiles) {
    fs::path data = KORV_DATA_DIR;
    if (!fs::is_directory(data) || fs::is_empty(data)) GTEST_SKIP() << "no data files yet";
    fs::path dir = freshDir("seed");
    ASSERT_EQ(runScript(dir, "Esc").exitCode, 0);
    // The program's files carry DOS names; the sources they are made from are not copied.
    for (const char* name : {"VANTORL.TXT", "VANTORL.HLP", "PATTERNS.IMG", "TILES1.TIL"}) {
        EXPECT_EQ(readBytes(dir / "home/C" / name), readBytes(data / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "home/C/README.md"));
    EXPECT_FALSE(fs::exists(dir / "home/C/make_help.py"));
    // The fills read their pattern strip and tile sheet from the data drive.
    for (const char* name : {"PATTERNS.IMG", "TILES1.TIL"}) {
        EXPECT_EQ(readBytes(dir / "home/B" / name), readBytes(data / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "home/B/VANTORL.TXT"));
}

TEST(Home, LaterRunsKeepTheUsersEdits) {
    fs::path dir = freshDir("keep");
    ASSERT_EQ(runScript(dir, "Esc").exitCode, 0);
    for (const auto& e : fs::directory_iterator(dir / "home/C")) {
        if (e.is_regular_file()) writeText(e.path(), "edited");
    }
    writeText(dir / "home/C/MINE.TXT", "mine");
    // The message file the user wrote cannot start the program (status 1), but it stays.
    ASSERT_EQ(runScript(dir, "Esc").exitCode, 1);
    for (const auto& e : fs::directory_iterator(dir / "home/C")) {
        if (e.path().filename() == "MINE.TXT") continue;
        if (e.is_regular_file()) {
            EXPECT_EQ(readBytes(e.path()).size(), 6u) << e.path();
        }
    }
    EXPECT_EQ(readBytes(dir / "home/C/MINE.TXT").size(), 4u);
}

}  // namespace
}  // namespace korv::e2e
