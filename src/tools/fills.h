#pragma once
// The F5 fills: flood fill, pattern fill and tile fill at the cursor.  The pattern and
// tile fills mask the video memory: the region is flooded, the reference copy XORed over
// the screen (only the region stays non-zero), the region ANDed with the pattern or the
// tile, and the reference copy XORed over it again.
#include "program/program.h"

namespace korv {

// The fills on their own, with the colours, pattern and tile chosen last; the Enter
// repeats (enterAction 1..3) call them.  The caller ends the command.
void floodFillAtCursor(Program& p);
void patternFillAtCursor(Program& p);
void tileFillAtCursor(Program& p);

// The paint and border colour questions (prompts 2 and 3, default drawColour).
void askFillColours(Program& p);
void askBorderColour(Program& p);
// Clears the bottom line, closes the drawing area with a border-colour line below maxY
// (not during fast command-file playback) and floods from the cursor.
void paintAtCursor(Program& p, int colour);
// The 16 patterns at row 178 (loaded from the strip file when tileImage holds something
// else); nothing is shown while a macro or command file plays.
void showPatternStrip(Program& p);
// Space or "/" at a pattern question: switches between the checkerboard strip and its
// stripe variants.
void stripePreview(Program& p);
// The pattern question (prompt `slot`, 0..15), with the stripe preview on Space or "/".
int askPattern(Program& p, int slot);
// Alt-P: the strip, the pattern and border questions, then the pattern fill.
void patternFillSetUp(Program& p);
// f and Alt-F: the border question, then the tile picker; false when Esc left it.
bool pickTile(Program& p);

}  // namespace korv
