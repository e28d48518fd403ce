// The macro recorder round trips under the failure shim: a run of keys and answers from
// the input is recorded over an old macro file as Alt-K r records it (the menu-mode line
// first, then every item through the recorder, the last one the key that ends the
// recording), then played back.  A recording that raised nothing plays back the items it
// was given, normalised as the recorder normalises them, in order and with their repeats;
// one that failed raised its error, left the old file whole and no temporary file.
//
// The items avoid what the file's lines cannot hold: a double quote (the player drops
// it), "|" (it ends the item), Ctrl-Z (the player's end of file: an extended key of
// scan 26, Alt-[, is one) and the control items "*" and ">".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "macros/macro_files.h"
#include "program_fixture.h"
#include "writer_shim.h"

namespace {

std::string key(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// The item as the recorder stores it.
std::string normalised(std::string item, bool atPrompt) {
    if (item == "\x1a") return "\x11";
    if (!atPrompt && item.size() == 1) {
        switch (item[0]) {
            case '\\':
                return key(71);
            case '~':
                return key(72);
            case '|':
                return key(75);
            case '`':
                return key(80);
            default:
                break;
        }
    }
    if (item == key(244)) return key(77);
    return item;
}

bool holdable(const std::string& item) {
    return item.find('"') == std::string::npos && item.find('|') == std::string::npos &&
           item.find('\x1a') == std::string::npos && item != "*" && item != ">";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    const std::string old = "#MENU| 5 \r\nx|1\r\n";
    fuzzing::ProgramWithFile f("REC.MAC", old);
    Program& p = f.p;
    f.machine.setMode(1);
    p.msg.promptText[125] = "#MENU";
    p.msg.promptText[126] = "#END";
    p.msg.promptText[127] = "#WAIT";
    p.menu.menuMode = 5;
    p.start.fileName = "REC.MAC";
    // The items: a byte below 0xF0 is a key of one character, 0xF0..0xF7 a repeat of the
    // last item, 0xF8..0xFB an extended key (scan from the next byte), 0xFC..0xFF an answer
    // (length and characters from the next bytes).  Each item's context (prompt or not)
    // alternates with every answer.
    std::vector<std::string> given;
    std::vector<bool> atPrompt;
    bool prompt = false;
    while (size > 0 && given.size() < 4000) {
        const uint8_t b = *data++;
        --size;
        std::string item;
        if (b < 0xF0) {
            item = std::string(1, static_cast<char>(b == 0 ? 1 : b));
        } else if (b < 0xF8) {
            if (given.empty()) continue;
            item = given.back();
        } else if (b < 0xFC) {
            if (size == 0) break;
            item = key(*data++);
            --size;
        } else {
            if (size == 0) break;
            size_t n = *data++ % 80 + 2;
            --size;
            for (; n > 0 && size > 0; --n, ++data, --size)
                item += static_cast<char>(' ' + *data % 95);
            prompt = !prompt;
        }
        if (!holdable(item) || !holdable(normalised(item, prompt))) continue;
        given.push_back(item);
        atPrompt.push_back(prompt);
    }
    given.push_back(key(37));  // Alt-K: the macro menu, where the recording ends
    atPrompt.push_back(false);
    std::vector<std::string> expected;
    const bool raised = fuzzing::raisedUnderShim(shim, f.machine, [&] {
        Files& files = f.machine.files;
        files.open(2, "O", "REC.MAC");
        p.macro.recording = 1;
        p.loop.playbackState = 0;
        files.print(2, p.msg.promptText[125] + "|");
        files.print(2, static_cast<float>(p.menu.menuMode));
        files.printLineEnd(2);
        for (size_t i = 0; i < given.size(); ++i) {
            p.tools.keyContext = atPrompt[i] ? 0 : 1;
            std::string item = given[i];
            recordItem(p, item);
            if (item != normalised(given[i], atPrompt[i])) __builtin_trap();
            expected.push_back(item);
        }
        // The close writes the pending item once: a run of the ending key counts once.
        while (expected.size() >= 2 && expected.back() == expected[expected.size() - 2])
            expected.pop_back();
        closeMacroFiles(p);
    });
    fuzzing::check(shim, raised, f.drive / "REC.MAC", old);
    if (raised) return 0;
    p.macro.recording = 0;
    p.menu.menuMode = 7;
    p.start.fileName = "REC.MAC";
    std::vector<std::string> played;
    try {
        startPlayback(p);
        while (p.loop.playbackState != 0 && played.size() <= expected.size()) {
            readMacroItem(p);
            if (p.loop.playbackState != 0) played.push_back(p.key.keyText);
        }
    } catch (const RuntimeError&) {
        __builtin_trap();  // a recording the player refuses
    }
    f.machine.files.closeAll();
    if (played != expected) __builtin_trap();
    if (p.menu.menuMode != 7) __builtin_trap();  // the menu mode comes back at the end
    return 0;
}
