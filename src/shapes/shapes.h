#pragma once
// Shapes: point lists recorded with the cursor (dots, lines, star, parallels), each point
// with its own colour, pen width and dot flag; finishing redraws the list from the
// reference copy; shape files; a stored shape drawn again turned and scaled through the
// transform menu; the brush freehand mode.  Keys of the F6 group (the text keys of the
// same group are text/).
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Point encoding: pointX = x + 1024 colour + 8192 dot, pointY = y + 1024 (pen width - 1).
int pointColumn(Int pointX);
int pointRow(Int pointY);
int pointColour(Int pointX);
bool pointIsDot(Int pointX);
int pointPen(Int pointY);  // pen width - 1, 0..31

// The shapes' keys of the F6 group; nullopt for a key not in the table (the menu comes
// again).  While a shape is recorded only the mode keys, e, E and Ctrl-E count.
std::optional<Stage> shapeGroupKey(Program& p);

// Enter while a shape records: the cursor becomes the next point.  Normally the loop
// goes on at its refresh; at the point limit the shape is finished and the command ends.
Stage addShapePoint(Program& p);
// Backspace while a shape records (curvePointCount already more than 1).
void removeShapePoint(Program& p);
// Space or / in the lines mode: the next point starts a new run.
void shapeLinesPenUp(Program& p);
// Another command group opened while a shape records (or freehand runs): the shape is
// finished without a file.
void finishShapeForOtherGroup(Program& p);

// Draws point i at (x, y) joined to the previous point (px, py): a disc for a dot, else
// a brush line (lineWidth 0 or more) or a dashed line.  drawColour and penWidth take the
// point's values.
void drawShapePoint(Program& p, int i, int x, Real y, int px, Real py);
// Draws points 2..count turned by direction and divided by sizeFactor so that the
// reference point (rx, ry) lands on (targetX, targetY); the block rectangle becomes the
// drawn area.  The cursor ends at the last point.
void drawShapeTransformed(Program& p, int count, int rx, Real ry);

// The shape file: write curvePointCount points of the arrays to file 1 under fileName;
// read one into the arrays (a bad file leaves the last shape as it was).
void writeShapeFile(Program& p);
void readShapeFile(Program& p);

// The transform menu for the last finished shape (angle, factor, the nine choices).
Stage shapeTransformMenu(Program& p);

}  // namespace korv
