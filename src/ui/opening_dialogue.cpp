#include "ui/opening_dialogue.h"

#include "program/screen_mode.h"
#include "ui/prompt.h"

namespace korv {

// The opening question: keep the saved units (s), set them (y) or use pixels (n).
void openingDialogue(Program& p) {
    p.status.promptLine = p.msg.promptText[24];
    p.prompt.promptDefault = "s" + p.start.yesNoKeys;
    choicePrompt(p);
    const Int answer = p.prompt.keyChoice;
    setGraphicsMode(p);
    UnitState& u = p.units;
    if (answer == 3) u.unitScale = 1;
    if (answer != 2) return;
    const float width = p.screen.screenWidth;
    float across = askNumber(p, 18, width / u.unitScale);
    if (!numberCancelled(p)) {  // Space or / keeps the saved scale
        if (across == 0) across = width;
        u.unitScale = width / across;
    }
    p.prompt.promptMsg = 19;
    p.prompt.promptDefault = u.unitLabel;
    numberPrompt(p);
    if (p.msg.inputText != "/") u.unitLabel = p.msg.inputText;  // Space or / cancels
}

}  // namespace korv
