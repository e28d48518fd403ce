#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korv {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool mouseCapture = false;  // the window's mouse moves by motion while captured
    bool keyTest = false;
    bool reseed = false;            // put the shipped data files back, then exit
    bool defaults = false;          // a first run keeps the set-up screen's values unshown
    std::string scale = "auto";     // the window's scaling: auto, sharp or fit
    std::string monitor;            // the monitor look; empty: the window settings file's
    std::optional<bool> scanlines;  // --scanlines / --no-scanlines; none: the file's
    std::string keys;               // key-script file, "-" for standard input
    std::string screenshot;
    std::string dumpVideo;
    std::string printer;
    std::string printerPages;  // folder for the printout as pages of paper (PNG)
    int watchdog = 0;          // with --headless: seconds without a key wait that end the run
    std::optional<int16_t> seed;
    std::optional<int> undoMemory;  // megabytes the undo history may take
    std::optional<int64_t> clock;   // local milliseconds since 1970
    std::string home;
    std::vector<std::pair<char, std::string>> drives;  // upper-case letter, host folder
    std::optional<std::string> tail;                   // the words after "--", joined by blanks
};

// A command line that cannot be followed (exit code 2).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parseOptions(const std::vector<std::string>& args);

extern const char* const usageText;

}  // namespace korv
