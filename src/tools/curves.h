#pragma once
// The curves of the circle group computed point by point and joined by lines: the sine
// wave, the rose, the spiral and the uniform cubic B-spline through recorded points.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The most control points the spline takes: with more, the computed curve would not fit
// behind them in the 201 entries of the point arrays (35 points would need 203).
constexpr int maxSplinePoints = 34;

Stage sineWave(Program& p);
Stage rose(Program& p);
Stage spiral(Program& p);

// The spline key: the cursor becomes control point 0.
void startSpline(Program& p);
// Enter while the spline's points are taken: the cursor becomes the next control point
// (refused with a beep once maxSplinePoints are held).
void addSplinePoint(Program& p);
// Backspace: the last control point is dropped and the cursor goes back to it.
Stage removeSplinePoint(Program& p);
// Computes the curve behind the n control points: returns m, the curve's last index
// counted from n + 2 (pointX(n + 2 + m) is the last control point again).
int splineCurve(Program& p, int n);
// F3 with the points taken: the curve is drawn with the pen.
Stage drawSpline(Program& p);

}  // namespace korv
