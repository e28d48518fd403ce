#pragma once
// Circles, ellipses, arcs and pie slices, centre lines and fillets of the circle group.
// Every figure goes through the circle service, once per ring of a thick pen.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Aspect that draws a round circle on the screen's pixels.
// The set-up of the circle tools: full angles, radius 0, anchor and mark at the cursor,
// and the status "centre set; move to <promptText(slot)>".
void prepareCircle(Program& p, int slot);

// The rings of the figure at the last anchor, growing outwards, one per pen width.
void thickFigure(Program& p);

// Enter at the centre: the circle, ellipse or their centre lines; for an arc, the first
// point (the command stays pending).
Stage circleCentre(Program& p);
// Enter at the arc's other end: the arc (a) or pie slice (A).
Stage arcEnd(Program& p);
// Enter at the centre of the rounding: the corner is cut and a quarter circle drawn.
Stage fillet(Program& p);

}  // namespace korv
