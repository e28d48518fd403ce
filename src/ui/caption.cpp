#include "ui/caption.h"

#include "base/numeric.h"
#include "program/key_reader.h"
#include "program/stages.h"
#include "store/strip.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int keyEnter = 13, keyEsc = 27;

}  // namespace

void captionStep(Program& p) {
    Console& con = p.machine.console;
    putStripBack(p);
    // From playback state 2 up the question is not printed, but a key is still read as its answer.
    if (p.loop.playbackState < 2) {
        con.locate(25, 1);
        con.print(p.msg.promptText[20]);
    }
    readKey(p);
    const KeyState& k = p.key;
    // The throw leaves the caller as well, so whatever would follow the caption is not carried
    // out.
    if (k.keyText.size() == 1 && k.keyCode == keyEsc) throw ContinueAt{Stage::undo};
    if (k.keyText.size() == 1 && (k.keyCode == keyEnter || k.keyCode == 'y' || k.keyCode == 'Y'))
        return;
    clearStrip(p);
    con.locate(25, 1);
    con.print(p.msg.promptText[98]);
    const std::string caption = typedLine(p);
    clearStrip(p);
    const int length = static_cast<int>(caption.size());
    // With 40 columns, a 10-character caption starts at column 15.
    con.locate(25, cint((p.screen.textColumns - length) / 2.0f));
    con.print(caption);
    saveStrip(p);
}

}  // namespace korv
