#include "options.h"

#include <cctype>

#include "console/clock_text.h"

namespace korv {

const char* const usageText =
    "Usage: korvantelix [OPTION]... [-- TAIL]\n"
    "A keyboard-driven CGA drawing program.\n"
    "\n"
    "  --headless           run without window or sound (tests and batch use)\n"
    "  --keys SCRIPT        with --headless: type the keys of SCRIPT (- for standard\n"
    "                       input); the run ends when the program waits after the last\n"
    "  --screenshot FILE    at the end, write the picture as a PNG\n"
    "  --dump-video FILE    at the end, write the 16,384 bytes of video memory\n"
    "  --printer FILE       send the printer port's bytes to FILE\n"
    "  --seed N             start the random numbers as RANDOMIZE N (-32768..32767)\n"
    "  --watchdog SECONDS   with --headless: end with status 3 when no key has been\n"
    "                       waited for in that many seconds (the program spins)\n"
    "  --clock \"MM-DD-YYYY HH:MM:SS\"\n"
    "                       with --headless: the time the clock starts at\n"
    "  --home DIR           keep the drives in DIR instead of\n"
    "                       $XDG_DATA_HOME/korvantelix (~/.local/share/korvantelix)\n"
    "  --drive L=DIR        map drive L: to DIR (may be given more than once)\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "  -- TAIL              everything after -- is the program's command tail\n"
    "\n"
    "Key scripts: whitespace-separated tokens; \"text\" types its characters; named keys\n"
    "Enter Esc Tab Backspace Space Ins Del Home End PgUp PgDn Up Down Left Right F1..F10,\n"
    "with Shift-, Ctrl-, Alt- prefixes (Alt-M, Ctrl-Enter, Shift-F3); single characters\n"
    "such as a or +; TOKEN*N repeats; [ ... ] keys arrive together; # comments.\n"
    "\n"
    "Exit status: 0 done, 1 error, 2 bad usage or key script.\n";

namespace {

class Reader {
  public:
    explicit Reader(const std::vector<std::string>& args) : args_(args) {}

    bool more() const { return next_ < args_.size(); }
    const std::string& take() { return args_[next_++]; }

    // The value of `option`: glued on with "=", or the next argument.
    std::string value(const std::string& option, const std::optional<std::string>& glued) {
        if (glued) return *glued;
        if (!more()) throw UsageError("option '" + option + "' needs a value");
        return take();
    }

    std::string rest() {
        std::string tail;
        while (more()) tail += (tail.empty() ? "" : " ") + take();
        return tail;
    }

  private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
};

int16_t seedValue(const std::string& text) {
    size_t used = 0;
    long n = 0;
    try {
        n = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || n < -32768 || n > 32767)
        throw UsageError("--seed takes a whole number from -32768 to 32767, not '" + text + "'");
    return static_cast<int16_t>(n);
}

std::pair<char, std::string> driveValue(const std::string& text) {
    if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0])))
        throw UsageError("--drive takes L=DIR with a drive letter L, not '" + text + "'");
    return {static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), text.substr(2)};
}

void takeOption(Options& o, Reader& in, const std::string& arg) {
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    std::optional<std::string> glued;
    if (eq != std::string::npos) glued = arg.substr(eq + 1);
    auto flag = [&](bool& target) {
        if (glued) throw UsageError("option '" + name + "' takes no value");
        target = true;
    };
    if (name == "--help") {
        flag(o.help);
    } else if (name == "--version") {
        flag(o.version);
    } else if (name == "--headless") {
        flag(o.headless);
    } else if (name == "--keys") {
        o.keys = in.value(name, glued);
    } else if (name == "--screenshot") {
        o.screenshot = in.value(name, glued);
    } else if (name == "--dump-video") {
        o.dumpVideo = in.value(name, glued);
    } else if (name == "--printer") {
        o.printer = in.value(name, glued);
    } else if (name == "--seed") {
        o.seed = seedValue(in.value(name, glued));
    } else if (name == "--clock") {
        std::string text = in.value(name, glued);
        o.clock = parseClock(text);
        if (!o.clock) throw UsageError("--clock takes \"MM-DD-YYYY HH:MM:SS\", not '" + text + "'");
    } else if (name == "--watchdog") {
        const std::string text = in.value(name, glued);
        size_t used = 0;
        int n = 0;
        try {
            n = std::stoi(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || n < 1 || n > 3600)
            throw UsageError("--watchdog takes seconds from 1 to 3600, not '" + text + "'");
        o.watchdog = n;
    } else if (name == "--home") {
        o.home = in.value(name, glued);
    } else if (name == "--drive") {
        o.drives.push_back(driveValue(in.value(name, glued)));
    } else {
        throw UsageError("unknown option '" + arg + "'");
    }
}

void checkCombination(const Options& o) {
    if (o.help || o.version) return;
    if (!o.keys.empty() && !o.headless) throw UsageError("--keys needs --headless");
    if (o.clock && !o.headless) throw UsageError("--clock needs --headless");
    if (o.watchdog && !o.headless) throw UsageError("--watchdog needs --headless");
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    Reader in(args);
    while (in.more()) {
        const std::string& arg = in.take();
        if (arg == "--") {
            o.tail = in.rest();
        } else if (arg.rfind("--", 0) == 0) {
            takeOption(o, in, arg);
        } else {
            throw UsageError("unexpected argument '" + arg + "' (a command tail goes after --)");
        }
    }
    checkCombination(o);
    return o;
}

}  // namespace korv
