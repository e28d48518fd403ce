/*
 * Hands groupProtocol a single key handler that chains the text tool's keys before the shapes'
 * keys.
 */
#include "shapes/shape_group.h"

#include <optional>

#include "shapes/shapes.h"
#include "text/text_tool.h"
#include "tools/groups.h"

namespace korv {

namespace {

constexpr int shapeGroupNumber = 6;

std::optional<Stage> shapeOrTextKey(Program& p) {
    // Brush freehand (-1) still lets text keys through; a recording mode, such as 'd' (100), skips
    // them.
    if (p.tools.shapeMode <= 0)
        if (std::optional<Stage> next = textGroupKey(p)) return next;
    return shapeGroupKey(p);
}

}  // namespace

Stage shapeGroup(Program& p) {
    return groupProtocol(p, groupWithoutCommands(shapeGroupNumber, shapeOrTextKey));
}

}  // namespace korv
