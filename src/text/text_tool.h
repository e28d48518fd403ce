#pragma once
// Text in the screen font: t at the cursor, T aligned, vertical or a listed text file,
// Ctrl-T as a block to carry; the text prompt they share with the font text.
#include <optional>
#include <string>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The text prompt: the question with lastText as its default, typed at the cursor's
// text cell (kept in anchorX = column, anchorY = row); toolMode becomes polygon (1,
// which holds the cursor).  An empty answer gives lastText.  Returns the text of the
// command.
std::string textPrompt(Program& p);

Stage textAtCursor(Program& p);                 // t
Stage alignedText(Program& p);                  // T: the alignment menu, then its placement
Stage textAsBlock(Program& p);                  // Ctrl-T
Stage listTextFile(Program& p, int lineLimit);  // T a (23 lines), T A (32000)

// The text keys of the F6 group (t, T, Ctrl-T, Alt-T); nullopt for any other key (the
// shapes' keys of the same group).
std::optional<Stage> textGroupKey(Program& p);

// The bottom-line refresh while a text line is being placed: the cell the text goes to
// is underlined (an overlay the next restore removes).
void textInsertionPoint(Program& p);

}  // namespace korv
