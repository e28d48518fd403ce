#pragma once
// The program's shared state, grouped by the subsystem that owns it.  The names are the
// ones every routine uses; ints are 16-bit and reals single precision, as on the PC.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program/interact_state.h"
#include "program/text_state.h"

namespace korv {

using Int = int16_t;
using Real = float;
using ImageArray = std::vector<int16_t>;  // word 0 width in bits, word 1 height, then rows

// Start-up values and the picture geometry.
struct ScreenState {
    Int screenMode = 1;  // 1: 320 x 200 x 4, 2: 640 x 200 x 2; also the pixel factor
    Int screenWidth = 320;
    Int maxY = 191;  // last row of the drawing area
    Int textColumns = 40;
    Int promptColumn = 1;
    Int monochrome = 0;
    Int backgroundColour = 16;
    Int paletteNumber = 1;
    Int workMode = 1;
    Int crtPosition = 45;  // CRTC horizontal sync position
    Int crtChanged = 0;
    Int modeControl = 0;              // a mode-control value a colour command chose; 0 none
    Int viewColumn = 0, viewRow = 0;  // page of the big picture shown (0 in a plain picture)
    Int activeLayer = 1;              // the layer drawn on, shown in the status line in work mode 1
    Int layersOn = 0;                 // the other visible layers are laid over it
};

// The graphics cursor and the points the tools fix.
struct CursorState {
    Int cursorX = 150;
    Real cursorY = 100;
    Int targetX = 150;
    Real targetY = 100;
    Int anchorX = 150;
    Real anchorY = 100;
    Int lastAnchorX = 150;
    Real lastAnchorY = 100;
    Int markX = 150;
    Real markY = 100;
    Int pendingAnchorX = 150;
    Real pendingAnchorY = 100;
    Int blockRight = 0;
    Real blockBottom = 0;
    Int stepSize = 1;
    Int altStep = 8;
    Real stepY = 1;
    Real aspect = 1;
    Int yStepDivisor = 1;
    Int cursorShape = 0;
    ImageArray cursorImageA, cursorImageB;
    Int rightMargin = 1;
    Int edgeRightTo = 0, edgeLeftTo = 319, edgeBottomTo = 0, edgeTopTo = 191;
    Int steadyMode = 0;
    Real direction = 0;
    Int polarRadius = 0;
    Real polarAngle = 0;
    Int colourUnderCursor = 0;  // colour of the pixel under the plain cursor + 1
    // What cursorImageA/B were last built for, so an unchanged shape is not rebuilt.
    Int builtShape = -1, builtMode = 0;
};

// Units and the shown coordinates.
struct UnitState {
    Real unitScale = 1;
    std::string unitLabel = "  ";
    Real gridSize = 5;
    std::array<Real, 4> originX{}, originY{};  // indexed by work mode 1..3
    Real userOriginX = 0, userOriginY = 0;
    Real shownX = 0, shownY = 0;
    std::string coordFormat = "####.#";
    Int coordinatesOff = 0;
};

// Colours and pens.
struct PenState {
    Int drawColour = 1;
    Int secondColour = 0, savedSecondColour = 0;
    Int lineWidth = 1, penWidth = 1;
    Int polygonSides = 3;
    Int blockWidth = 8, blockHeight = 8;
};

// The key just read and its decoding.
struct KeyState {
    std::string keyText, rawKey, lastKey;
    Int keyCode = 0, scanCode = 0, padIndex = 0, padDX = 0;
    Real padDY = 0;
};

// The rubber-band preview the main loop draws while a tool waits for its next point.
enum class ToolMode : int16_t {
    none = 0,     // no tool waits: the plain cursor and the overview-box marker
    polygon = 1,  // a regular polygon (also the text prompt, which holds the cursor)
    circle = 2,   // circle, rose, the block menu's circle eraser
    ellipse = 3,
    shapeLine = 4,     // the rubber-band line from the last point of a shape
    brush = 5,         // the brush freehand, whose line stays
    stamping = 6,      // the block stamped at the target, which stays
    blockCursor = 7,   // a carried block drawn with exclusive-or
    rectangle = 8,     // the rectangle from the anchor of a two-point tool
    sineWave = 9,      // one period of the sine curve
    arc = 10,          // circle or arc with a dot at the target
    opaqueCarry = 11,  // the block over its saved background
};

// The main loop's own state: the group open or last used, the tool waiting, where keys
// come from, what is shown over the picture, and the loop's own keys' memory.
struct LoopState {
    Int commandGroup = 0, lastGroup = 0;
    ToolMode toolMode = ToolMode::none;
    Int playbackState = 0;
    Int overlayShown = 0;
    Int keepQuestionSkip = 0;
    std::string pinnedText;
    Int enterAction = 0;
    Int boxMarkerShown = 0;
    Int redispatch = 0;       // the key in KeyState is dispatched at the loop head unread
    Int textLinePlacing = 0;  // the text tool places a line
    std::string lastMusic;
};

// The automatic backup: kept commands since the last one, and every how many it runs.
struct BackupState {
    Int backupCount = 0;
    Int backupInterval = 10;
    // While the main loop runs, the backups are written by the background writer (see
    // store/picture_file.h); false writes them during their key, as everywhere else.
    bool writeInBackground = true;
};

// Pending operations of the tool groups and the other per-command states the reset clears.
struct ToolState {
    Int blockState = 0, boxState = 0, curveState = 0, textureState = 0;
    std::string groupKey;
    Int curvePointCount = 0;
    Int shapeMode = 0;
    Int blockMenuState = 0;
    Int sheetLoaded = 0;
    Int keyContext = 0;
    Int lastLink = -1;
    std::string shapesKey, listingPath;
    std::string toolText;  // the text a tool shows while it waits
};

// The figures of the box and curve groups, kept from their key to the Enter that draws
// them.
struct FigureState {
    // The circle group's figure: radius, angles in the circle service's counter-clockwise
    // convention (negative draws a radius line at that end) and the service's aspect.
    Real arcRadius = 0, arcStart = 0, arcEnd = 0, circleAspect = 1;
    Int roseFactor = 3;  // petal factor of the rose
    Real spiralTurns = 1;
    // Recorded points: the spline's control points and curve, the shapes' point lists.
    std::array<Int, 201> pointX{}, pointY{};
    // The box group: the dot grid's spacing and the arrowhead's direction key (its size
    // is StartState::arrowSize, the start-up default 20).
    Int dotSpacing = 6;
    Int arrowKey = 0;
};

// Fills: the flood fill's colours, the pattern chosen (colours n \ 4 and n MOD 4) and its
// layout (1 checkerboard, 0 stripes), and tileImage, which holds in turn the pattern
// strip (stripHeight is its height when last loaded) and the picked tile.
struct FillState {
    Int fillColour = 0, borderColour = 0;
    Int patternNumber = 0;
    Real patternMode = 1, patternStripMode = 1;
    ImageArray tileImage;
    Int stripHeight = 191;
};

// Textures: whether the fades touch only drawColour, and the radial fade's centre.
struct TextureState {
    Int onlyColour = 0;
    Real fadeCentreX = 0, fadeCentreY = 0;
};

// The block menu's key and the carried block.
struct BlockState {
    Int blockKey = 0;    // the block menu key: ASCII code, or minus the scan code of an Alt key
    Int spareWords = 0;  // words the next swap with the spare block exchanges at least
    Int blockShown = 0;
};

// What the rubber-band previews keep between two cursor moves: the figure drawn last,
// which the next move paints over in secondColour.
struct PreviewState {
    Real polygonRadius = 0;
    Int previewRadius = 0;
    Real previewArcEnd = 0;
    Real ellipseAspect = 0;
};

// The bottom line.
struct StatusState {
    std::string statusText, promptLine;
    Int inputWidth = 39;
    Int stripSaved = 0;
    std::string lastKeyShown;
};

// The menu line and box.
struct MenuState {
    Int menuLevel = 0, menuLevelSaved = 1, menuMode = 0, menuLevelHold = 0, savedMenuMode = 0;
    Int menuRow = 1, menuVariant = 0;
};

// The configuration file's settings that no other subsystem holds.
struct ConfigState {
    Int printerType = 0;         // printer definition: 0 none, 1 the built-in dot-graphics codes
    Int printerRepeat = 2;       // times each graphics byte is sent on the built-in path
    Int printerLineSpacing = 8;  // byte sent after the line-spacing escape
    Int monoSetting = 0;         // when not 0, it replaces the detected monochrome flag
};

// The prompt line.
struct PromptState {
    Int promptMsg = 0;
    std::string promptDefault;
    Real inputMin = 0, inputMax = 0;
    Real inputValue = 0;
    Int keyChoice = 0, choicePos = 0;
    std::string rangeHint;
    Int fkeyPrompt = 0, spaceAllowed = 0, escToCommandEnd = 0;
};

// The texts of the message file.
struct Messages {
    std::array<std::array<std::string, 10>, 17> menuText;
    std::array<std::string, 128> promptText;
    std::array<std::string, 16> fileExt;
    std::array<std::string, 10> lastFileName;
    std::array<std::string, 8> extraText;  // extraText1..7 at 1..7
    std::string inputText;
};

// Fixed texts and paths of start-up.
struct StartState {
    std::string baseName = "VANTORL.", helpExt = "HLP", helpKeys = "?H";
    std::string layerFirstLetter = "V", layerLetters = "HAVW";
    std::string dataPath = "B:", currentPath, yesNoKeys = "yn";
    std::string startDrive, startDir, commandTail, fileName;
    Int helpMissing = 0;
    Real piValue = 3.141592f, twoPi = 2 * 3.141592f, degPerRad = 180 / 3.141592f;
    Real arrowSize = 20;
    // Set by the command line (--defaults): a first run keeps the set-up screen's values
    // as Ctrl-S there would, without showing the screen.  Used up by that first run.
    bool firstRunDefaults = false;
};

// The name rules: what the last completion left, and the drive and directory made
// current last (one directory cached for all drives).
struct FileNameState {
    std::string parsedPath;
    std::string knownDrive, knownDir;
    Int searchResult = 0;
    std::string linkTrail;  // the trail of the picture links, extended by normalisePath
};

// The error handler.
struct ErrorState {
    std::string errorText;   // promptText(77), code and location, while the error screen is built
    Real setupFirstRun = 0;  // 1 when the configuration file could not be read
};

// The picture's reference copies and the other shared image arrays.
struct ImageBuffers {
    std::array<ImageArray, 4> quarterBuffer;
    ImageArray screenBuffer;
    ImageArray blockImage;
    ImageArray stripBuffer;
    Int tilesChanged = 0;  // the quarters (the big picture's tiles) were kept anew
};

}  // namespace korv

#include "program/history_state.h"
#include "program/link_state.h"
#include "program/macro_state.h"
#include "program/picture_state.h"
#include "program/print_state.h"
#include "program/recovery_state.h"
#include "program/setup_state.h"
#include "program/shape_state.h"
#include "program/transform_state.h"
