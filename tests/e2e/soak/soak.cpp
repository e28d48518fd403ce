// The soak: random but valid key scripts, each from a fixed seed, typed into the whole
// program headless.  A run fails when the program stops reading keys (the host's
// watchdog ends it with status 4), dies, ends with an error nothing handled, or when a
// sanitizer speaks.  For each failing seed the script is made as short as it still
// fails by dropping halves, then quarters, ... of it, and printed.
//
//   korv_soak --exe build/korvantelix [--runs 32] [--keys 3000] [--first 1] [--jobs 4]
//             [--watchdog 10] [--keep DIR]
//
// Exit status 0 when every run passed, 1 when one failed, 2 for bad usage.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Settings {
    std::string exe;
    int runs = 32, keys = 3000, first = 1, jobs = 4, watchdog = 10;
    fs::path keep;  // where the failing scripts are written
};

// ---- scripts ----------------------------------------------------------------------------

const char* const namedKeys[] = {
    "Enter",      "Esc",         "Tab",         "Backspace",  "Space",       "Ins",
    "Del",        "Home",        "End",         "PgUp",       "PgDn",        "Up",
    "Down",       "Left",        "Right",       "Keypad5",    "KeypadMinus", "KeypadPlus",
    "KeypadStar", "KeypadSlash", "KeypadEnter", "PrintScreen"};
const char* const modifiers[] = {"Shift-", "Ctrl-", "Alt-", "Ctrl-Shift-", "Alt-Shift-"};
const std::string letters = "abcdefghijklmnopqrstuvwxyz";
const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789";
const std::string punctuation = "!$%&'()+,-./:;<=>?@^_`{|}~";

// Names typed at file prompts: plain ones, names of every kind of file, the program's own
// files, and hostile ones (directories, devices, wildcards, overlong, unmapped drives).
const char* const kinds[] = {"PIC", "SHP", "MAC", "FNT", "TIL", "IMG", "BLK", "TXT",
                             "DOC", "CFG", "HLP", "PRT", "LNK", "BAT", ""};
const char* const ownFiles[] = {"VANTORL.TXT", "VANTORL.CFG",  "VANTORL.HLP",   "VANTORL.PRT",
                                "VANTORL.DOC", "PATTERNS.IMG", "TILES1.TIL",    "FONT.FNT",
                                "DEMO.MAC",    "LINKS.MAC",    "C:VANTORL.TXT", "C:\\VANTORL.CFG"};
const char* const hostile[] = {
    "..",       ".",       "B:.",   "C:..",   "\\..", "\\.",          "SUB\\..",  "\\",
    "C:\\",     "LPT1",    "LPT1:", "CON",    "NUL",  "PRN",          "AUX",      "COM1",
    "LPT2:",    "*.*",     "?",     "A*.PIC", "Z:X",  "Q:\\FOO\\BAR", "PIPE.PIC", "DIR.PIC",
    "LINK.FNT", "OUT.PIC", "X.",    ".X",     "A:",   "B:",           "\\NOPE\\X"};
// The keys that open a file prompt (file menu, block files, shapes, macros, fonts).
const char* const openers[] = {"F8 s",    "F8 S",    "F8 o",    "F8 O",      "F8 d",
                               "F8 k",    "F8 K",    "F8 f",    "F8 w",      "F8 p",
                               "F7 c",    "F7 C",    "F7 o",    "F7 O",      "F7 l",
                               "F7 k",    "F7 v",    "F7 e",    "F6 d F6 E", "F6 l Right F6 E",
                               "Alt-K c", "Alt-K r", "Alt-K f", "Alt-K e",   "F6 t",
                               "F5 t"};

// A name as a quoted text of the script (a backslash and a quote escaped).
std::string quoted(const std::string& name) {
    std::string t = "\"";
    for (char c : name) {
        if (c == '\\' || c == '"') t += '\\';
        t += c;
    }
    return t + "\"";
}

std::string fileName(std::mt19937& rng) {
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    switch (pick(5)) {
        case 0: {
            std::string n;
            for (size_t k = 1 + pick(8); k > 0; --k) n += static_cast<char>('A' + pick(26));
            return n;
        }
        case 1: {
            std::string n(1, static_cast<char>('A' + pick(26)));
            return n + "." + kinds[pick(std::size(kinds))];
        }
        case 2:
            return ownFiles[pick(std::size(ownFiles))];
        case 3:
            if (pick(4) == 0) return std::string(70, static_cast<char>('A' + pick(26)));
            [[fallthrough]];
        default:
            return hostile[pick(std::size(hostile))];
    }
}

// One token of the script language: a key, a key with modifiers, or a typed text.
std::string token(std::mt19937& rng) {
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    switch (pick(22)) {
        case 19:  // a file name at whatever prompt is open
            return quoted(fileName(rng)) + " Enter";
        case 20:  // a file prompt opened and answered
            return std::string(openers[pick(std::size(openers))]) + " " + quoted(fileName(rng)) +
                   " Enter" + (pick(2) ? " y" : "");
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:  // a plain key (letters and digits)
            return std::string(1, plain[pick(plain.size())]);
        case 6:
        case 7:  // a capital
            return std::string(1, static_cast<char>(letters[pick(26)] - 32));
        case 8:
        case 9:
        case 10:  // a named key (the cursor pad most)
            return namedKeys[pick(std::size(namedKeys))];
        case 11:  // a named key with modifiers
            return std::string(modifiers[pick(std::size(modifiers))]) +
                   namedKeys[pick(std::size(namedKeys))];
        case 12:
        case 13:  // a function key, sometimes with modifiers
            return (pick(2) ? std::string(modifiers[pick(std::size(modifiers))]) : "") + "F" +
                   std::to_string(1 + pick(10));
        case 14:  // Ctrl- or Alt- with a letter
            return std::string(pick(2) ? "Ctrl-" : "Alt-") + letters[pick(26)];
        case 15: {  // a number answered
            std::string t = "\"" + std::to_string(pick(pick(2) ? 10 : 1000)) + "\"";
            return t + (pick(2) ? " Enter" : "");
        }
        case 16: {  // typed text with punctuation, quoted
            std::string t = "\"";
            for (size_t n = 1 + pick(8); n > 0; --n) {
                char c =
                    pick(3) ? plain[pick(plain.size())] : punctuation[pick(punctuation.size())];
                t += c;
            }
            return t + "\"";
        }
        case 17:  // punctuation keys, one at a time (quoted: some are script syntax)
            return std::string("\"") + punctuation[pick(punctuation.size())] + "\"";
        case 18:
            return pick(8) == 0 ? (pick(2) ? "CapsLock" : "NumLock") : "Enter";
        default:
            return "Esc";
    }
}

std::vector<std::string> script(unsigned seed, int keys) {
    std::mt19937 rng(seed);
    std::vector<std::string> tokens;
    tokens.reserve(static_cast<size_t>(keys) + 1);
    tokens.push_back("n");  // the opening question: pixels
    for (int i = 0; i < keys; ++i) tokens.push_back(token(rng));
    return tokens;
}

std::string joined(const std::vector<std::string>& tokens) {
    std::string s;
    for (size_t i = 0; i < tokens.size(); ++i) s += tokens[i] + ((i + 1) % 16 == 0 ? "\n" : " ");
    return s + "\n";
}

// ---- runs ---------------------------------------------------------------------------------

struct Outcome {
    std::string kind;  // "" passed; "hang", "signal N", "exit N", "sanitizer"
    std::string output;
    size_t groupsTyped = 0;  // for a hang: the key groups typed before it
};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every third seed starts with a data drive B: made by hand and holding damaged data: a cut
// pattern strip, a tile sheet and a position memory of noise, a FIFO, a folder and a
// hard link to a file outside the drives under names of picture and font files, and a
// save's temporary file left by a kill.
bool damagedHome(unsigned seed) {
    return seed % 3 == 1;
}

const std::string outsideBytes = "outside the drives: never written";

void plantDamagedData(const fs::path& dir) {
    const fs::path b = dir / "home" / "B";
    fs::create_directories(b / "DIR.PIC");
    fs::create_directories(b / "SUB");
    std::ofstream(b / "PATTERNS.IMG", std::ios::binary)
        << std::string("\xFD\x00\xB8\x00\x00\x40", 6);
    std::string noise;
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>(rng());
    std::ofstream(b / "TILES1.TIL", std::ios::binary) << noise;
    std::ofstream(b / "VANTORL.DOC", std::ios::binary) << noise.substr(0, 700);
    std::ofstream(b / ".korv-save-AbCdEf", std::ios::binary) << noise;
    ::mkfifo((b / "PIPE.PIC").c_str(), 0644);
    std::ofstream(dir / "outside.fnt", std::ios::binary) << outsideBytes;
    fs::create_hard_link(dir / "outside.fnt", b / "LINK.FNT");
    fs::create_hard_link(dir / "outside.fnt", b / "OUT.PIC");
}

// What a run may leave beside its home; anything else was written outside the drives.
std::string escaped(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n != "script.keys" && n != "output.txt" && n != "home" && n != "printer.out" &&
            n != "outside.fnt")
            return n;
    }
    std::ifstream in(dir / "outside.fnt", std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(in), {});
    if (fs::exists(dir / "outside.fnt") && now != outsideBytes) return "outside.fnt changed";
    return "";
}

struct Child {
    pid_t pid = -1;
    fs::path dir;
    std::chrono::steady_clock::time_point started;
};

Child start(const Settings& s, const std::vector<std::string>& tokens, const fs::path& dir,
            unsigned seed) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.keys") << joined(tokens);
    if (damagedHome(seed)) plantDamagedData(dir);
    Child c{-1, dir, std::chrono::steady_clock::now()};
    c.pid = ::fork();
    if (c.pid == 0) {
        const int out = ::open((dir / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        const std::string watchdog = std::to_string(s.watchdog);
        const std::string rnd = std::to_string(static_cast<int>(seed % 30000));
        // Every second seed has a printer (a file beside the home).
        if (seed % 2 == 0)
            ::execl(s.exe.c_str(), s.exe.c_str(), "--headless", "--keys", "script.keys", "--home",
                    "home", "--watchdog", watchdog.c_str(), "--seed", rnd.c_str(), "--printer",
                    "printer.out", static_cast<char*>(nullptr));
        else
            ::execl(s.exe.c_str(), s.exe.c_str(), "--headless", "--keys", "script.keys", "--home",
                    "home", "--watchdog", watchdog.c_str(), "--seed", rnd.c_str(),
                    static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return c;
}

Outcome finish(const Child& c, int status) {
    Outcome o;
    o.output = readText(c.dir / "output.txt");
    if (WIFSIGNALED(status)) {
        o.kind = "signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) == 4) {
        o.kind = "hang";
        const size_t at = o.output.find("after ");
        if (at != std::string::npos)
            o.groupsTyped = std::strtoul(o.output.c_str() + at + 6, nullptr, 10);
    } else if (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3) {
        // 3 is the way out to DOS (F8 Alt-E), a normal end
        o.kind = "exit " + std::to_string(WEXITSTATUS(status));
    }
    if (const std::string name = escaped(c.dir); !name.empty()) {
        o.kind = "escape";
        o.output += "\nwritten outside the drives: " + name + "\n";
    }
    if (o.output.find("Sanitizer") != std::string::npos ||
        o.output.find("runtime error:") != std::string::npos)
        o.kind = "sanitizer";
    return o;
}

// Runs one script to its end (a hard limit kills a run the watchdog did not end).
Outcome runOnce(const Settings& s, const std::vector<std::string>& tokens, const fs::path& dir,
                unsigned seed) {
    Child c = start(s, tokens, dir, seed);
    const auto limit = std::chrono::seconds(s.watchdog * 20 + 60);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(c.pid, &status, WNOHANG);
        if (done == c.pid) return finish(c, status);
        if (std::chrono::steady_clock::now() - c.started > limit) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, &status, 0);
            Outcome o = finish(c, status);
            o.kind = "hang";
            return o;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The shortest script found that fails the same way: a hang needs nothing after the key
// it hung at; then chunks of half the script, a quarter, ... are dropped while it fails.
// A run that hangs costs the watchdog's time (the same as the soak's: a shorter one would
// take a slow step for a hang), so the search stops after 200 runs or two minutes.
std::vector<std::string> shortest(const Settings& settings, std::vector<std::string> tokens,
                                  const Outcome& first, const fs::path& dir, unsigned seed) {
    const Settings& s = settings;
    int budget = 200;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto fails = [&](const std::vector<std::string>& t) {
        if (std::chrono::steady_clock::now() > deadline) budget = 0;
        --budget;
        return runOnce(s, t, dir, seed).kind == first.kind;
    };
    if (first.kind == "hang" && first.groupsTyped > 0 && first.groupsTyped < tokens.size()) {
        std::vector<std::string> prefix(tokens.begin(),
                                        tokens.begin() + static_cast<long>(first.groupsTyped) + 1);
        if (fails(prefix)) tokens = prefix;
    }
    for (size_t chunk = tokens.size() / 2; chunk >= 1 && budget > 0;) {
        bool dropped = false;
        for (size_t at = 0; at < tokens.size() && budget > 0;) {
            std::vector<std::string> without(tokens.begin(),
                                             tokens.begin() + static_cast<long>(at));
            without.insert(without.end(),
                           tokens.begin() + static_cast<long>(std::min(at + chunk, tokens.size())),
                           tokens.end());
            if (!without.empty() && fails(without)) {
                tokens = without;
                dropped = true;
            } else {
                at += chunk;
            }
        }
        if (!dropped) chunk /= 2;
    }
    return tokens;
}

int usage(const std::string& why) {
    std::cerr << "korv_soak: " << why
              << "\nusage: korv_soak --exe PROGRAM [--runs N] [--keys N] [--first SEED] "
                 "[--jobs N] [--watchdog SECONDS] [--keep DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage("option " + a + " needs a value");
        const std::string v = argv[++i];
        try {
            if (a == "--exe")
                s.exe = v;
            else if (a == "--runs")
                s.runs = std::stoi(v);
            else if (a == "--keys")
                s.keys = std::stoi(v);
            else if (a == "--first")
                s.first = std::stoi(v);
            else if (a == "--jobs")
                s.jobs = std::max(1, std::stoi(v));
            else if (a == "--watchdog")
                s.watchdog = std::stoi(v);
            else if (a == "--keep")
                s.keep = v;
            else
                return usage("unknown option " + a);
        } catch (const std::exception&) {
            return usage("option " + a + " takes a number");
        }
    }
    if (s.exe.empty()) return usage("--exe is needed");
    s.exe = fs::absolute(s.exe).string();  // each run starts in a folder of its own
    if (::access(s.exe.c_str(), X_OK) != 0) return usage("cannot run " + s.exe);
    const fs::path work = fs::temp_directory_path() / ("korv-soak-" + std::to_string(::getpid()));
    if (s.keep.empty()) s.keep = work / "failures";
    const auto began = std::chrono::steady_clock::now();

    // Every seed once, `jobs` at a time.
    std::map<pid_t, std::pair<unsigned, Child>> running;
    std::vector<std::pair<unsigned, Outcome>> failed;
    unsigned next = static_cast<unsigned>(s.first);
    const unsigned last = next + static_cast<unsigned>(s.runs);
    while (next < last || !running.empty()) {
        while (next < last && running.size() < static_cast<size_t>(s.jobs)) {
            Child c = start(s, script(next, s.keys), work / ("run" + std::to_string(next)), next);
            running[c.pid] = {next, c};
            ++next;
        }
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        auto it = running.find(done);
        if (it == running.end()) continue;
        const auto [seed, child] = it->second;
        running.erase(it);
        Outcome o = finish(child, status);
        if (!o.kind.empty()) failed.emplace_back(seed, o);
        fs::remove_all(child.dir);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: %d runs of %d keys (seeds %d..%u) in %.1f s, %zu failed\n", s.runs, s.keys,
                s.first, last - 1, seconds, failed.size());

    fs::create_directories(s.keep);
    int shrunk = 0;
    for (const auto& [seed, o] : failed) {
        // The first three failures are made short; the others are kept whole.
        std::vector<std::string> small = script(seed, s.keys);
        if (shrunk++ < 3) small = shortest(s, small, o, work / "shrink", seed);
        const fs::path file = s.keep / ("soak-seed-" + std::to_string(seed) + ".keys");
        std::ofstream(file) << joined(small);
        std::printf("\nsoak: seed %u failed (%s)\n%s\nshortest script (%zu keys, in %s):\n%s", seed,
                    o.kind.c_str(), o.output.substr(0, 4000).c_str(), small.size(), file.c_str(),
                    joined(small).c_str());
    }
    fs::remove_all(work / "shrink");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work, ec))
        if (e.path().filename() != "failures") fs::remove_all(e.path());
    if (failed.empty()) fs::remove_all(work);
    return failed.empty() ? 0 : 1;
}
