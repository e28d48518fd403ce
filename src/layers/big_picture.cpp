#include "layers/big_picture.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/numeric.h"
#include "files/memory_image.h"
#include "format/number_format.h"
#include "layers/layers.h"
#include "program/file_names.h"
#include "store/reference_copy.h"
#include "store/work_drive.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr size_t headerWords = 2;
constexpr size_t dataWords = 1920;                           // 320 bits x 96 rows
constexpr size_t tileBytes = 2 * (headerWords + dataWords);  // 3844: the image array
constexpr size_t quarterWords = 1923;                        // with the spare word
constexpr int quarterRows = 96;
constexpr int lastView = 14;                         // a view of 2 x 2 tiles in a grid of 16
constexpr uint16_t tileSegment = 0, tileOffset = 0;  // ignored by every reader
constexpr int keyEnter = 13, keyEsc = 27;
constexpr int scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75, scanRight = 77,
              scanEnd = 79, scanDown = 80, scanPgDn = 81, scanCtrlHome = 119;

ImageArray& quarter(Program& p, size_t k) {
    ImageArray& q = p.images.quarterBuffer[k];
    if (q.size() < quarterWords) q.resize(quarterWords, 0);
    q[0] = 320;
    q[1] = quarterRows;
    return q;
}

int tileColumn(const Program& p, size_t k) {
    return p.screen.viewColumn + static_cast<int>(k % 2);
}

int tileRow(const Program& p, size_t k) {
    return p.screen.viewRow + static_cast<int>(k / 2);
}

// dataPath + name resolved into p.start.fileName; true when the file is there.
bool resolveTile(Program& p, const std::string& name) {
    p.start.fileName = p.start.dataPath + name;
    resolveName(p);
    return p.names.searchResult == 0;
}

void writeQuarter(Program& p, size_t k) {
    const ImageArray& q = quarter(p, k);
    std::vector<uint8_t> bytes;
    bytes.reserve(tileBytes);
    for (size_t i = 0; i < headerWords + dataWords; ++i) {
        const auto u = static_cast<uint16_t>(q[i]);
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    const std::string name = tileName(p, p.screen.activeLayer, tileColumn(p, k), tileRow(p, k));
    const std::string& path = p.start.dataPath;
    if (path.find(':') != std::string::npos && path[0] != '@') {
        // A work drive named with its drive: the save finds the file itself, with no
        // search of its own before it (the view's loads then make the drive current).
        p.start.fileName = path + name;
    } else {
        resolveTile(p, name);
    }
    // A new tile is written as a temporary file renamed to its name, an old one is
    // overwritten by one write of its one page: either way a tile is never half written,
    // and a full work drive leaves the old tile whole; the error goes to the error
    // handler.  It does not wait for the disk: the tile is whole in the kernel's cache, so
    // an end of the program loses nothing, and a view move is not held up by the disk.
    p.machine.files.bsave(p.start.fileName, tileSegment, tileOffset, bytes, Durability::inPlace);
}

// A tile file into quarter k.  A file that is not a tile (another length than a quarter's
// image array) is refused before anything of it reaches the quarter.
void loadQuarter(Program& p, size_t k) {
    // The file the look-up found (a regular file) is read as BLOAD reads it, without
    // looking it up again.
    Dos& dos = p.machine.dos;
    std::vector<uint8_t> file;
    try {
        file = dos.io().readListedFile(dos.found().hostPath);
    } catch (const HostError& e) {
        dos.raiseHost(e);
    }
    std::vector<uint8_t> bytes(tileBytes + 2);
    MemoryImageHeader h;
    const int result = decodeMemoryImage(file, bytes, &h);
    if (result == image::badFormat) throw RuntimeError(err::badFileMode);
    if (result == image::tooLarge) throw RuntimeError(err::illegalFunctionCall);
    if (h.length != tileBytes) throw RuntimeError(err::badFileMode);
    ImageArray& q = quarter(p, k);
    for (size_t i = 0; i < dataWords; ++i) {
        const size_t at = 2 * (headerWords + i);
        q[headerWords + i] = static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
    }
}

void updateOrigins(Program& p) {
    UnitState& u = p.units;
    const ScreenState& s = p.screen;
    const size_t mode = static_cast<size_t>(s.workMode & 3);
    u.originY[mode] = 96.0f * s.viewRow * p.cursor.aspect / u.unitScale + u.userOriginY;
    u.originX[mode] = 160.0f * s.screenMode * s.viewColumn / u.unitScale + u.userOriginX;
}

// ---- the map -----------------------------------------------------------------------

struct MapView {
    int row = 0, column = 0;
    bool shown = false;
    std::vector<int16_t> marker;
};

bool drawsMap(const Program& p) {
    return p.loop.playbackState <= 1;
}

void putMarker(Program& p, MapView& m) {
    if (!drawsMap(p) || m.marker.empty()) return;
    p.machine.graphics.put({20 * m.column, 12 * m.row}, m.marker, PutAction::xorPixels);
}

void drawMap(Program& p, MapView& m) {
    Graphics& g = p.machine.graphics;
    Console& con = p.machine.console;
    g.clear();
    g.line({0, 0}, {39, 24}, 1, LineKind::filledBox);
    m.marker.assign(static_cast<size_t>(g.imageBytes(40, 25) / 2 + 2), 0);
    g.get({0, 0}, {39, 24}, m.marker);
    g.put({0, 0}, m.marker, PutAction::xorPixels);
    g.line({0, 0}, {20 * p.picture.extentColumn + 40, 12 * p.picture.extentRow + 24}, 2,
           LineKind::box);
    for (int i = 1; i <= 15; ++i) {
        g.line({0, 12 * i}, {319, 12 * i}, 1);
        g.line({20 * i, 0}, {20 * i, 191}, 1);
        const int odd = i / 2, even = (i - 1) / 2;  // steps taken of each kind
        con.locate(1, 2 + 3 * odd + 2 * even);
        con.print(std::string(1, hexDigit(i)));
        con.locate(1 + 2 * odd + even, 1);
        con.print(std::string(1, hexDigit(i)));
    }
    putMarker(p, m);
}

void readMapKey(Program& p, const MapView& m) {
    const auto& text = p.msg.promptText;
    p.status.promptLine = std::string("At ") + hexDigit(m.column) + hexDigit(m.row) +
                          numberText(static_cast<float>(p.screen.activeLayer)) + text[105] +
                          text[107];
    p.prompt.promptDefault.clear();
    choicePrompt(p);
}

void endTool(Program& p) {
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
}

// Leaving the map for its position: nothing when it is the view; with the layers shown
// the overlay is composed again there, otherwise the view moves.
void goTo(Program& p, const MapView& m) {
    const ScreenState& s = p.screen;
    if (m.row == s.viewRow && m.column == s.viewColumn) return;
    if (p.screen.layersOn == 1) {
        writeViewTiles(p);
        composeLayers(p, m.row, m.column, false);
    } else {
        moveView(p, m.row, m.column);
    }
}

}  // namespace

std::string tileName(const Program& p, int layer, int column, int row) {
    return p.msg.extraText[2] + "." + layerCharacter(layer) + hexDigit(column) + hexDigit(row);
}

void writeViewTiles(Program& p) {
    if (p.images.tilesChanged == 0) return;
    p.status.statusText = p.msg.promptText[9] + p.msg.promptText[120];
    showBottomLine(p);
    const std::string kept = p.start.fileName;
    for (size_t k = 0; k < 4; ++k) {
        const ImageArray& q = quarter(p, k);
        const auto data = q.begin() + static_cast<long>(headerWords);
        if (std::all_of(data, data + static_cast<long>(dataWords),
                        [](int16_t w) { return w == 0; }))
            continue;
        writeQuarter(p, k);
    }
    p.start.fileName = kept;
    // Only a complete write clears the flag: after a failed one (a full work drive) the
    // next write tries again instead of dropping the view's changes.
    p.images.tilesChanged = 0;
}

void loadViewTiles(Program& p, int layer, int row, int column) {
    ScreenState& s = p.screen;
    s.viewRow = static_cast<Int>(row);
    s.viewColumn = static_cast<Int>(column);
    p.picture.bigPictureOn = 1;
    const std::string kept = p.start.fileName;
    for (size_t k = 0; k < 4; ++k) {
        if (resolveTile(p, tileName(p, layer, tileColumn(p, k), tileRow(p, k)))) {
            loadQuarter(p, k);
        } else {
            ImageArray& q = quarter(p, k);
            std::fill(q.begin() + static_cast<long>(headerWords), q.end(), int16_t{0});
        }
    }
    p.start.fileName = kept;
    updateOrigins(p);
}

void moveView(Program& p, int row, int column) {
    writeViewTiles(p);
    PictureState& pic = p.picture;
    pic.extentRow = static_cast<Int>(std::max<int>(pic.extentRow, row));
    pic.extentColumn = static_cast<Int>(std::max<int>(pic.extentColumn, column));
    loadViewTiles(p, p.screen.activeLayer, row, column);
}

void bigPictureMap(Program& p) {
    if (p.screen.workMode != 1) {
        p.screen.workMode = 1;
        return;
    }
    MapView m;
    m.row = p.screen.viewRow;
    m.column = p.screen.viewColumn;
    bool redraw = true;
    for (;;) {
        if (redraw && m.shown && drawsMap(p)) drawMap(p, m);
        redraw = false;
        readMapKey(p, m);
        const KeyState& k = p.key;
        if (k.keyText.size() == 1) {
            const int a = static_cast<uint8_t>(k.keyText[0]);
            if (a == keyEsc) {
                endTool(p);
                return;
            }
            if (a == keyEnter) {
                endTool(p);
                goTo(p, m);
                return;
            }
            if (p.start.helpKeys.find(static_cast<char>(a)) != std::string::npos) {
                m.shown = true;
                redraw = true;
            }
            continue;
        }
        if (m.shown) putMarker(p, m);  // taken away before it moves
        switch (k.scanCode) {
            case scanPgDn:
                m.row += 2;
                break;
            case scanPgUp:
                m.row -= 2;
                break;
            case scanDown:
                ++m.row;
                break;
            case scanUp:
                --m.row;
                break;
            case scanLeft:
                --m.column;
                break;
            case scanRight:
                ++m.column;
                break;
            case scanHome:
                m.row = m.column = 0;
                break;
            case scanEnd:
                m.row = p.picture.extentRow;
                m.column = p.picture.extentColumn;
                break;
            case scanCtrlHome:
                loadViewTiles(p, p.screen.activeLayer, 0, 0);
                return;
            default:
                break;
        }
        if (m.row > lastView) {
            m.row = 0;
            m.column += 2;
        } else if (m.row < 0) {
            m.row = lastView;
            m.column -= 2;
        }
        if (m.column > lastView || m.column < 0) m.column = 0;
        // A stored End position can lie outside the grid: it is held to it.
        m.row = std::clamp(m.row, 0, lastView);
        if (m.shown) {
            putMarker(p, m);
            continue;
        }
        goTo(p, m);
        return;
    }
}

}  // namespace korv
