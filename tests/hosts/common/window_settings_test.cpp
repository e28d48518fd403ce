/*
 * Checks how the window's settings are parsed, written, read back and located. Problems go as text
 * to a stream the caller passes in while parsing carries on, so the tests look at both the
 * returned settings and the collected messages. The file test works in its own temporary folder;
 * the path test changes the environment of the whole process.
 */
#include "common/window_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace korv {
namespace {

namespace fs = std::filesystem;

TEST(WindowSettings, ReadsTheSettingsAndSkipsBadLinesWithAMessage) {
    std::ostringstream errors;
    const WindowSettings s = parseWindowSettings(
        "# a comment\n"
        "  monitor =  amber   # trailing comment\r\n"
        "\n"
        "scanlines = maybe\n"
        "colour = pink\n"
        "just words\n"
        "monitor = purple\n"
        "scanlines=on\n",
        "window.conf", errors);
    EXPECT_EQ(s.look, MonitorLook::amber);  // the bad monitor line leaves amber
    EXPECT_TRUE(s.scanlines);
    EXPECT_EQ(
        errors.str(),
        "korvantelix: window.conf, line 4: scanlines is on or off, not 'maybe' (line ignored)\n"
        "korvantelix: window.conf, line 5: no setting 'colour' (line ignored)\n"
        "korvantelix: window.conf, line 6: expected NAME = VALUE (line ignored)\n"
        "korvantelix: window.conf, line 7: monitor is one of rgbi, dark-yellow, green, "
        "amber, composite, not 'purple' (line ignored)\n");
}

TEST(WindowSettings, DamagedTextIsShownSafely) {
    std::ostringstream errors;
    parseWindowSettings(std::string("monitor = \x1b[2J\x01") + std::string(100, 'x') + "\n", "f",
                        errors);
    EXPECT_EQ(errors.str().find('\x1b'), std::string::npos);
    EXPECT_NE(errors.str().find("?[2J?xxx"), std::string::npos);
    // With the whole 105-character value the message would be 213 characters long, so this holds
    // only if the value is cut short.
    EXPECT_LT(errors.str().size(), 200u);
}

TEST(WindowSettings, WrittenFileReadsBackAndMissingFileGivesDefaults) {
    const fs::path dir = fs::temp_directory_path() / ("korv-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path path = dir / "korvantelix" / "window.conf";
    std::ostringstream errors;
    EXPECT_EQ(readWindowSettings(path, errors), WindowSettings{});
    for (int i = 0; i < monitorLookCount; ++i) {
        // Scanlines alternate so that both values make the round trip; the last look, index 4, is
        // written with them off, as the text check below expects.
        const WindowSettings s{static_cast<MonitorLook>(i), i % 2 == 1};
        ASSERT_TRUE(writeWindowSettings(path, s, errors));  // makes the folders
        EXPECT_EQ(readWindowSettings(path, errors), s);
    }
    // Covers the missing file as well, and must come before the failing write puts a message in
    // the stream.
    EXPECT_EQ(errors.str(), "");
    for (const auto& e : fs::directory_iterator(path.parent_path()))
        EXPECT_FALSE(e.path().filename().string().starts_with(".korv-save-")) << e.path();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nmonitor = composite\nscanlines = off\n"), std::string::npos);
    // A folder where the file should be: the write fails with a message.
    EXPECT_FALSE(writeWindowSettings(dir, WindowSettings{}, errors));
    EXPECT_NE(errors.str().find("cannot write"), std::string::npos);
    fs::remove_all(dir);
}

TEST(WindowSettings, PathFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; old is only tested for
    // null afterwards.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(windowSettingsPath(), fs::path("/x/conf/korvantelix/window.conf"));
    // An empty value counts as unset, so the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/h", 1);
    EXPECT_EQ(windowSettingsPath(),
              fs::path(std::getenv("HOME")) / ".config/korvantelix/window.conf");
    // A variable that was unset must be removed, not left empty, to restore the environment for
    // later tests.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace korv
