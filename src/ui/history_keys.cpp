#include "ui/history_keys.h"

#include <string>

#include "store/undo_history.h"
#include "store/unsaved.h"
#include "ui/anchor.h"
#include "ui/status_line.h"

namespace korv {

namespace {

bool commandPending(const Program& p) {
    const ToolState& t = p.tools;
    return p.loop.toolMode != ToolMode::none || t.blockState != 0 || t.boxState != 0 ||
           t.curveState != 0 || t.textureState != 0 || t.shapeMode != 0 || t.curvePointCount != 0;
}

}  // namespace

bool isHistoryKey(const KeyState& k) {
    return k.keyCode == 0 && (k.scanCode == scanHistoryBack || k.scanCode == scanHistoryForward);
}

Stage walkHistory(Program& p) {
    const int direction = p.key.scanCode == scanHistoryBack ? -1 : 1;
    const bool reset = commandPending(p);
    if (reset) commandReset(p);
    const bool moved = stepHistory(p, direction);
    if (!moved) p.machine.sound.beep();
    const auto [undone, total] = historyPlace(p);
    p.history.note = "undo " + std::to_string(undone) + " of " + std::to_string(total);
    // The stepped picture is on the screen already (the undo stage would bring work
    // mode 3's object back at the top left): the loop goes on with the overlays.
    if (moved) return Stage::groupReset;
    return reset ? Stage::undo : Stage::lineRefresh;
}

void showBottomLineWithNote(Program& p) {
    StatusState& st = p.status;
    const std::string status = st.statusText;
    st.statusText = p.history.note;
    p.history.note.clear();
    showBottomLine(p);
    st.statusText = status;
}

LayerChangeWatch::~LayerChangeWatch() {
    if (p.picture.layerStates != before) noteChanged(p);
}

}  // namespace korv
