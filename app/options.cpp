/*
 * Turns the command line's arguments into an Options value, or throws UsageError at the first
 * thing that does not fit. A reader hands out the arguments in order, and an option that needs a
 * value draws it from the same reader, so the main loop never sees that value as an argument of
 * its own. Values are checked as they are read, while rules between options wait until the end, so
 * the order of options does not matter to them. The caller prints the error's text and ends with
 * the usage status.
 */
#include "options.h"

#include <cctype>

#include "common/monitor_look.h"
#include "console/clock_text.h"

namespace korv {

// One string, joined from adjacent literals. The limits and mode names in it are typed out by hand
// and checked separately further down (1 to 3600 seconds, 1 to 1024 megabytes, auto, sharp and
// fit), so a change to one has to be made in both places.
const char* const usageText =
    "Usage: korvantelix [OPTION]... [-- TAIL]\n"
    "  or:  korvantelix convert IN... -o OUT [OPTION]...\n"
    "A keyboard-driven CGA drawing program.\n"
    "\n"
    "  --headless           run without window or sound (tests and batch use)\n"
    "  --defaults           on a first run (no configuration file yet), keep the\n"
    "                       set-up screen's values without showing it, as Ctrl-S\n"
    "                       there would (for batch runs on a fresh home)\n"
    "  --fullscreen         start the window in fullscreen (F11 switches)\n"
    "  --mouse-capture      the window's mouse moves the cursor by its motion while a\n"
    "                       click has captured it (Ctrl+Alt frees it), instead of\n"
    "                       pointing at the pixel under it (Ctrl+F11 switches)\n"
    "  --key-test           a window that shows, for every key pressed, the codes the\n"
    "                       program receives and the key-script name of the key\n"
    "                       (a window only: refused with --headless)\n"
    "  --scale MODE         the window's scaling: auto (whole-number factors where they\n"
    "                       keep the 4:3 picture, else smooth), sharp (whole numbers\n"
    "                       only) or fit (always the largest 4:3 picture, smooth)\n"
    "  --monitor NAME       the monitor the window shows the picture on: rgbi\n"
    "                       (colour, brown as on the real monitor), dark-yellow\n"
    "                       (colour 6 plain dark yellow), green or amber\n"
    "                       (monochrome), composite (artifact colours in the\n"
    "                       640-pixel mode with the colour burst on); with\n"
    "                       --headless it applies to --screenshot\n"
    "  --scanlines, --no-scanlines\n"
    "                       every second row of the window at half brightness, or not\n"
    "  --keys SCRIPT        with --headless: type the keys of SCRIPT (- for standard\n"
    "                       input); the run ends when the program waits for a key\n"
    "                       after the script's last one\n"
    "  --screenshot FILE    at the end, write the picture as a PNG\n"
    "  --dump-video FILE    at the end, write the 16,384 bytes of video memory\n"
    "  --printer FILE       send the printer port's bytes to FILE\n"
    "  --printer-pages DIR  at the end, lay the printer's bytes out on paper as the\n"
    "                       dot-matrix printer would print them: DIR/page-001.png, ...\n"
    "                       (without --printer the bytes are kept in DIR/printer.bin)\n"
    "  --seed N             start the random numbers as RANDOMIZE N (-32768..32767)\n"
    "  --watchdog SECONDS   with --headless: end with status 4 when no key has been\n"
    "                       waited for in that many seconds (the program spins)\n"
    "  --clock \"MM-DD-YYYY HH:MM:SS\"\n"
    "                       with --headless: the time the clock starts at\n"
    "  --undo-memory MB     the memory the undo history may take (default 8); the\n"
    "                       oldest steps go first\n"
    "  --home DIR           keep the drives A:, B: and C: in DIR/A, DIR/B, DIR/C\n"
    "  --drive L=DIR        map drive L: to DIR (may be given more than once)\n"
    "  --reseed             put the shipped message, help and data files back into the\n"
    "                       home's drives and exit: files not edited at once, edited\n"
    "                       ones after a question (without a terminal: all of them),\n"
    "                       their copies kept in HOME/replaced\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n"
    "  -- TAIL              everything after -- is the program's command tail\n"
    "\n"
    "Key scripts: whitespace-separated tokens; \"text\" types its characters; named keys\n"
    "Enter Esc Tab Backspace Space Ins Del Home End PgUp PgDn Up Down Left Right F1..F10,\n"
    "with Shift-, Ctrl-, Alt- prefixes (Alt-M, Ctrl-Enter, Shift-F3); single characters\n"
    "such as a or +; TOKEN*N repeats; [ ... ] keys arrive together; # comments.\n"
    "Pointing devices: Mouse(DX,DY) moves the mouse (mickeys), Buttons(B) holds its\n"
    "buttons (1 left, 2 right, 0 none), Click and RightClick press and then release;\n"
    "Stick(AXIS,V) sets a joystick axis (0..3, V 1..254, 128 centre) and Trigger(N,D)\n"
    "a joystick button (0..3, D 1 down, 0 up); Shift- before one holds Shift with it.\n"
    "A script with mouse tokens has a mouse.\n"
    "\n"
    "Window keys the PC never had: F11 fullscreen, F12 screenshot, Shift+F11 the\n"
    "next monitor look, Shift+F12 scanlines on or off, Ctrl+F11 the mouse pointing\n"
    "or captured.  In the window the mouse points: the cursor goes to the pixel under\n"
    "the pointer, and a click there acts as the mouse's buttons do.  Closing the\n"
    "window with changes not saved asks whether to save them.  .PIC and .png files\n"
    "dropped on the window come onto the data drive (B:) under a free 8.3 name.\n"
    "The look and the scanlines\n"
    "are kept in $XDG_CONFIG_HOME/korvantelix/window.conf ('monitor = NAME',\n"
    "'scanlines = on'), which --monitor and --scanlines override for one run.\n"
    "Keys the desktop keeps for itself can be remapped in\n"
    "$XDG_CONFIG_HOME/korvantelix/keys.txt, one 'HOSTKEY = KEY' a line: HOSTKEY as\n"
    "--key-test names it (Ctrl+Alt+Left), KEY as a key script names it (Alt-F4).\n"
    "\n"
    "Drives: C: is the start directory (message, help and configuration files, the\n"
    "recovery picture RECOVER.PIC), B: the drive pictures, backups and the undo\n"
    "history are saved on, A: a spare.  Without --home they live in\n"
    "$XDG_DATA_HOME/korvantelix (~/.local/share/korvantelix) as A and C; a new home\n"
    "puts B in the desktop's pictures folder as KORVANTELIX ($XDG_PICTURES_DIR or\n"
    "~/Pictures, recorded in drives.lst in the home), else beside them as B.  A home\n"
    "that exists keeps its drives where they are.\n"
    "\n"
    "'korvantelix convert' turns pictures into paletted PNG files and back; see\n"
    "'korvantelix convert --help'.\n"
    "\n"
    "Exit status: 0 done, 1 error (or a closed window whose picture was kept), 2 bad\n"
    "usage or key script, 3 the way out to DOS (F8 Alt-E: run VTDOS.BAT), 4 the\n"
    "--watchdog ended a run that stopped reading keys.\n";

namespace {

// A cursor over the arguments that only moves forward. It is passed by reference, so whatever one
// function takes is gone for the next.
class Reader {
  public:
    // Keeps a reference and no copy: the argument vector must outlive the reader.
    explicit Reader(const std::vector<std::string>& args) : args_(args) {}

    bool more() const { return next_ < args_.size(); }
    // Does no bounds check, so a caller asks more() first. The reference points into the argument
    // vector and stays valid when later arguments are taken.
    const std::string& take() { return args_[next_++]; }

    // The value of `option`: glued on with "=", or the next argument.
    std::string value(const std::string& option, const std::optional<std::string>& glued) {
        // A glued value counts even when it is empty: "--home=" gives an empty text and leaves the
        // next argument alone.
        if (glued) return *glued;
        if (!more()) throw UsageError("option '" + option + "' needs a value");
        // The next argument is taken whatever it looks like, leading dashes included. That is what
        // lets "--seed -5" and "--keys -" work.
        return take();
    }

    std::string rest() {
        // The arguments are joined with one space each, so the borders between them are lost: "a
        // b" and "c" become "a b c".
        std::string tail;
        while (more()) tail += (tail.empty() ? "" : " ") + take();
        return tail;
    }

  private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
};

// The whole number `text` says, from `low` to `high`; anything else is a usage error
// that starts with `rule` and quotes the text.
long wholeNumber(const std::string& text, long low, long high, const std::string& rule) {
    // Counts the characters the conversion used, which is how trailing text is found: "12x" uses 2
    // of 3 and is refused.
    size_t used = 0;
    long n = 0;
    try {
        n = std::stol(text, &used);
    } catch (const std::exception&) {
        // Text that is no number, or too large for a long, ends here. A count of 0 cannot match
        // the length of a non-empty text, so the test below refuses it.
        used = 0;
    }
    // The empty text needs its own test, because its length of 0 equals the count of 0 set above.
    if (used != text.size() || text.empty() || n < low || n > high)
        throw UsageError(rule + ", not '" + text + "'");
    return n;
}

int16_t seedValue(const std::string& text) {
    // The cast loses nothing, as the range check has already held the number to 16 signed bits.
    return static_cast<int16_t>(
        wholeNumber(text, -32768, 32767, "--seed takes a whole number from -32768 to 32767"));
}

std::pair<char, std::string> driveValue(const std::string& text) {
    // Three characters are the least that can hold a letter, the equals sign and some folder, so
    // "C=" is refused. The cast to unsigned char is needed because isalpha is undefined for
    // negative values.
    if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0])))
        throw UsageError("--drive takes L=DIR with a drive letter L, not '" + text + "'");
    // The letter is stored in upper case: "b=/tmp/x" gives B and "/tmp/x". Whether the folder
    // exists is not looked at here.
    return {static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), text.substr(2)};
}

// Handles one option, and takes its value from the reader when none is glued on. Giving an option
// with a value again replaces the earlier value, except for --drive, which collects them.
void takeOption(Options& o, Reader& in, const std::string& arg) {
    // Only the first equals sign splits, so "--drive=B=/tmp" leaves "B=/tmp" as the value for
    // driveValue to split again.
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    std::optional<std::string> glued;
    if (eq != std::string::npos) glued = arg.substr(eq + 1);
    // Switches go through here so that a glued value, as in "--headless=no", is refused and not
    // silently read as on.
    auto flag = [&](bool& target) {
        if (glued) throw UsageError("option '" + name + "' takes no value");
        target = true;
    };
    if (name == "--help" || name == "-h") {
        flag(o.help);
    } else if (name == "--version") {
        flag(o.version);
    } else if (name == "--reseed") {
        flag(o.reseed);
    } else if (name == "--defaults") {
        flag(o.defaults);
    } else if (name == "--key-test") {
        flag(o.keyTest);
    } else if (name == "--fullscreen") {
        flag(o.fullscreen);
    } else if (name == "--mouse-capture") {
        flag(o.mouseCapture);
    } else if (name == "--scale") {
        o.scale = in.value(name, glued);
        // An unknown mode has to stop here, because the window set-up treats whatever is neither
        // sharp nor fit as automatic.
        if (o.scale != "auto" && o.scale != "sharp" && o.scale != "fit")
            throw UsageError("--scale takes auto, sharp or fit, not '" + o.scale + "'");
    } else if (name == "--monitor") {
        o.monitor = in.value(name, glued);
        // The name is looked up now because the run later dereferences the result of the same
        // lookup without testing it.
        if (!monitorLookNamed(o.monitor))
            throw UsageError("--monitor takes " + monitorLookNames() + ", not '" + o.monitor + "'");
    } else if (name == "--scanlines" || name == "--no-scanlines") {
        // This variable is thrown away; it only lets flag() refuse a glued value. The setting
        // comes from the option's name, and when neither option is given it stays unset, so the
        // window settings file decides.
        bool on = false;
        flag(on);
        o.scanlines = name == "--scanlines";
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
    } else if (name == "--printer-pages") {
        o.printerPages = in.value(name, glued);
    } else if (name == "--seed") {
        o.seed = seedValue(in.value(name, glued));
    } else if (name == "--clock") {
        std::string text = in.value(name, glued);
        o.clock = parseClock(text);
        if (!o.clock) throw UsageError("--clock takes \"MM-DD-YYYY HH:MM:SS\", not '" + text + "'");
    } else if (name == "--watchdog") {
        // The range starts at 1 because the run takes 0 to mean that no watchdog is wanted.
        o.watchdog = static_cast<int>(
            wholeNumber(in.value(name, glued), 1, 3600, "--watchdog takes seconds from 1 to 3600"));
    } else if (name == "--undo-memory") {
        // The run shifts this number left by 20 bits to get bytes: 8 becomes 8,388,608, and the
        // upper limit of 1024 becomes 1,073,741,824.
        o.undoMemory = static_cast<int>(wholeNumber(
            in.value(name, glued), 1, 1024, "--undo-memory takes megabytes from 1 to 1024"));
    } else if (name == "--home") {
        o.home = in.value(name, glued);
    } else if (name == "--drive") {
        // Entries are added in command-line order, and a repeated letter is not merged here.
        o.drives.push_back(driveValue(in.value(name, glued)));
    } else {
        throw UsageError("unknown option '" + arg + "'");
    }
}

// Runs after the last argument, so "--keys S --headless" passes just as the reverse order does.
void checkCombination(const Options& o) {
    // Help and version are answered even beside options that would not go together. A bad value or
    // an unknown option has already thrown by this point.
    if (o.help || o.version) return;
    if (!o.keys.empty() && !o.headless) throw UsageError("--keys needs --headless");
    if (o.clock && !o.headless) throw UsageError("--clock needs --headless");
    if (o.watchdog && !o.headless) throw UsageError("--watchdog needs --headless");
    // The key test reads keys from a window only; headless it would wait for ever.
    if (o.keyTest && o.headless)
        throw UsageError("--key-test shows the keys of a window and cannot run with --headless");
}

}  // namespace

// An empty argument list gives the default options. The first error ends the reading, so one
// UsageError is reported at a time.
Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    Reader in(args);
    while (in.more()) {
        const std::string& arg = in.take();
        // Tested before the options, since "--" itself begins with two dashes and would otherwise
        // be refused as an unknown one.
        if (arg == "--") {
            // Takes everything left, which ends the loop: in "-- --help" the second word is tail
            // text. The tail is set even when nothing follows, so a bare "--" gives an empty tail
            // and not an absent one.
            o.tail = in.rest();
        } else if (arg.rfind("--", 0) == 0 || arg == "-h") {
            takeOption(o, in, arg);
        } else {
            throw UsageError("unexpected argument '" + arg + "' (a command tail goes after --)");
        }
    }
    checkCombination(o);
    return o;
}

}  // namespace korv
