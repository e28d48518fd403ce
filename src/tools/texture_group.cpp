// F4: the pixel textures.  d, m, l and c stipple at once; s and Alt-S take a centre and a
// rectangle for the radial fade, f and Alt-F a rectangle for the fade, Ctrl-F one for
// the smear.
#include <optional>
#include <string>

#include "base/numeric.h"
#include "tools/group_entries.h"
#include "tools/groups.h"
#include "tools/textures.h"
#include "ui/anchor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int textureGroupNumber = 4;
constexpr int keyCtrlF = 6;
constexpr int scanAltS = 31, scanAltF = 33;
enum TextureState { secondPoint = 1, radialFadeState = 2, fadeState = 3, smearState = 4 };

bool altKey(const Program& p, int scan) {
    return p.key.keyCode == 0 && p.key.scanCode == scan;
}

// The stipple keys d, m, l, c give spacings 2, 4, 6 and (asked, default 8) any.
int stippleSpacing(Program& p) {
    const std::string keys = "dmlc";
    const auto at = keys.find(static_cast<char>(p.key.keyCode));
    if (p.key.keyCode == 0 || at == std::string::npos) return 0;
    if (keys[at] != 'c') return 2 * static_cast<int>(at + 1);
    p.prompt.inputMax = 50;
    return cint(askNumber(p, 52, 8));
}

Stage radialFadeSetUp(Program& p, int onlyColour) {
    ToolState& t = p.tools;
    p.texture.onlyColour = static_cast<Int>(onlyColour);
    p.texture.fadeCentreX = p.cursor.cursorX;
    p.texture.fadeCentreY = p.cursor.cursorY;
    t.textureState = secondPoint;
    p.status.statusText = p.msg.promptText[67] + p.msg.promptText[8];
    return Stage::lineRefresh;
}

Stage rectangleTool(Program& p, int state) {
    p.tools.textureState = static_cast<Int>(state);
    setAnchorAtCursor(p);
    return Stage::lineRefresh;
}

Stage pendingHandler(Program& p) {
    switch (p.tools.textureState) {
        case secondPoint:
            setAnchorAtCursor(p);
            p.tools.textureState = radialFadeState;
            return Stage::lineRefresh;
        case radialFadeState:
            radialFade(p);
            return Stage::commandEnd;
        case fadeState:
            fade(p);
            return Stage::commandEnd;
        default:
            smear(p);
            return Stage::commandEnd;
    }
}

// Runs the key chosen in the menu; nullopt for a key not in the table.
std::optional<Stage> textureKey(Program& p) {
    p.figure.dotSpacing = static_cast<Int>(stippleSpacing(p));
    if (p.figure.dotSpacing != 0) {
        stipple(p);
        return Stage::commandEnd;
    }
    const int a = p.key.keyCode;
    if (a == 's' || altKey(p, scanAltS)) return radialFadeSetUp(p, a == 's' ? 1 : 0);
    if (a == 'f' || altKey(p, scanAltF)) {
        p.texture.onlyColour = a == 'f' ? Int{1} : Int{0};
        return rectangleTool(p, fadeState);
    }
    if (a == keyCtrlF) return rectangleTool(p, smearState);
    return std::nullopt;
}

}  // namespace

Stage textureGroup(Program& p) {
    GroupCommands g;
    g.group = textureGroupNumber;
    g.pendingState = &p.tools.textureState;
    g.pendingHandler = pendingHandler;
    g.key = textureKey;
    return groupProtocol(p, g);
}

}  // namespace korv
