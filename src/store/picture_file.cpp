#include "store/picture_file.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "base/numeric.h"
#include "files/mbf.h"
#include "files/memory_image.h"
#include "program/banner.h"
#include "program/file_names.h"
#include "program/key_reader.h"
#include "program/stages.h"
#include "store/history_file.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "store/work_drive.h"

namespace korv {

namespace {

constexpr uint16_t videoSegment = 0xB800;
constexpr int settingsLength = 191;
constexpr int lowBase = 8000, highBase = 16192;  // position i is at base + i
constexpr int signatureLength = 11;
constexpr int recordLength = 128;
constexpr int firstTileRecord = 130;  // records 1..129 hold the image and the filler
constexpr int tileRecords = 31;       // a tile file's bytes 0..3967 after its name record
constexpr int pictureFile = 1, tileFile = 2;

std::span<uint8_t> videoBytes(Program& p) {
    return {p.machine.video.bytes.data(), p.machine.video.bytes.size()};
}

// Positions 1..191 of a settings block as a string indexed from 0.
std::string readBlock(Program& p, int base) {
    const auto& v = p.machine.video.bytes;
    return std::string(v.begin() + base + 1, v.begin() + base + 1 + settingsLength);
}

void writeBlock(Program& p, int base, const std::string& block) {
    std::copy_n(block.begin(), settingsLength, p.machine.video.bytes.begin() + base + 1);
}

// Character `pos` (1-based) of a block.
char at(const std::string& block, int pos) {
    return block[static_cast<size_t>(pos - 1)];
}

Int intAt(const std::string& block, int pos) {
    const auto* b = reinterpret_cast<const uint8_t*>(block.data()) + pos - 1;
    return cvi(std::span<const uint8_t, 2>(b, 2));
}

Real realAt(const std::string& block, int pos) {
    const auto* b = reinterpret_cast<const uint8_t*>(block.data()) + pos - 1;
    return cvs(std::span<const uint8_t, 4>(b, 4));
}

template <size_t N>
std::string text(const std::array<uint8_t, N>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A tile name as the work drive holds them: the tile base, ".", a layer character and
// two hexadecimal digits.  A name record that is anything else ends the tile blocks, so
// no stored name reaches another directory or file.
bool isTileName(const Program& p, const std::string& name) {
    const std::string& base = p.msg.extraText[2];
    if (name.size() != 8 || base.size() < 4 || name.compare(0, 4, base, 0, 4) != 0) return false;
    if (name[4] != '.' || hexValue(name[6]) < 0 || hexValue(name[7]) < 0) return false;
    for (int n = 1; n <= 64; ++n)
        if (layerCharacter(n) == name[5]) return true;
    return false;
}

// The file's bytes; a missing file is error 53.
std::vector<uint8_t> pictureBytes(Program& p, const std::string& name) {
    Dos& dos = p.machine.dos;
    const ResolvedName r = dos.resolve(name, NameUse::file);
    if (r.printer) throw RuntimeError(err::badFileMode);
    if (!r.exists || r.isDirectory) throw RuntimeError(err::fileNotFound);
    try {
        return dos.io().readAll(r.hostPath);
    } catch (const HostError& e) {
        dos.raiseHost(e);
    }
}

// The image into video memory from offset 0; the segment and offset of the header are
// ignored.  Nothing is written unless the whole image is there and fits.
void loadImage(Program& p) {
    const std::vector<uint8_t> bytes = pictureBytes(p, p.start.fileName);
    if (bytes.empty() || bytes[0] != 0xFD) {
        p.machine.sound.beep();
        return;
    }
    switch (decodeMemoryImage(bytes, videoBytes(p))) {
        case image::ok:
            return;
        case image::tooLarge:
            throw RuntimeError(err::illegalFunctionCall);
        default:
            throw RuntimeError(err::badFileMode);
    }
}

// The tile blocks of a big picture written back as tile files on the work drive.
void unpackBigPicture(Program& p, const std::string& low) {
    PictureState& pic = p.picture;
    Files& files = p.machine.files;
    pic.bigPictureOn = 1;
    p.screen.viewRow = static_cast<Int>(static_cast<uint8_t>(at(low, 2)) - 1);
    p.screen.viewColumn = static_cast<Int>(static_cast<uint8_t>(at(low, 3)) - 1);
    long record = std::max<Int>(intAt(low, 4), 1);
    files.open(pictureFile, "R", p.start.fileName, recordLength);
    p.screen.layersOn = 0;
    resetWorkDrive(p);
    for (;;) {
        files.getRecord(pictureFile, record++);
        const auto buffer = files.recordBuffer(pictureFile);
        const std::string name(buffer.begin(), buffer.begin() + 8);
        if (!isTileName(p, name)) break;
        p.start.fileName = p.start.dataPath + name;
        resolveName(p);
        files.open(tileFile, "R", p.start.fileName, recordLength);
        for (int r = 1; r <= tileRecords; ++r) {
            files.getRecord(pictureFile, record++);
            std::copy_n(files.recordBuffer(pictureFile).begin(), recordLength,
                        files.recordBuffer(tileFile).begin());
            files.putRecord(tileFile, r);
        }
        files.close(tileFile);
        pic.extentColumn = static_cast<Int>(hexValue(name[6]) - 1);
        pic.extentRow = static_cast<Int>(hexValue(name[7]) - 1);
    }
    files.close(pictureFile);
}

// The layer fields: the active layer, and the stored letter for every layer whose tile
// files are on the work drive.  A layer number outside 1..64 is not taken over.
void takeLayers(Program& p, const std::string& low) {
    const Int layer = intAt(low, 7);
    if (layer >= 1 && layer <= 64) p.screen.activeLayer = layer;
    markLayersOnWorkDrive(p, at(low, 9));
}

// The drive, the directory from the root and the name a DOS name means now; a device
// name stays as it is.
std::string fullDosName(Dos& dos, const std::string& name) {
    const ResolvedName r = dos.resolve(name, NameUse::file);
    if (r.printer) return name;
    std::string full = std::string(1, static_cast<char>('A' + r.drive)) + ":\\";
    for (const std::string& d : r.dir) full += d + "\\";
    return full + r.name.text();
}

// The tile files on the work drive, read in one listing: DOS name -> host path.  Only
// regular files count, as for every other look-up of a tile.
std::unordered_map<std::string, std::filesystem::path> tilesOnWorkDrive(Program& p) {
    std::unordered_map<std::string, std::filesystem::path> tiles;
    const std::string kept = p.start.fileName;
    p.start.fileName = p.start.dataPath + p.msg.extraText[2] + ".???";
    resolveName(p);
    p.start.fileName = kept;
    Dos& dos = p.machine.dos;
    for (int result = static_cast<int>(p.names.searchResult); result == 0; result = dos.findNext())
        tiles.emplace(dos.found().name, dos.found().hostPath);
    return tiles;
}

// What follows the image in a saved big picture: filler up to record 130 (record 129 is
// the image's last bytes and zeros), then one block per tile file of every layer, the
// four tiles of the view of the active layer left out (the image holds them).  A block
// is the tile's name in a record of its own (padded with blanks) and the tile file's
// first 31 records (a shorter file padded with zeros).  The tile files are found in one
// listing of the work drive and each one read once.
std::vector<uint8_t> tileBlocks(Program& p, size_t imageBytes) {
    const size_t start = static_cast<size_t>(firstTileRecord - 1) * recordLength;
    std::vector<uint8_t> tail(start > imageBytes ? start - imageBytes : 0, 0);
    const auto tiles = tilesOnWorkDrive(p);
    if (tiles.empty()) return tail;
    const ScreenState& s = p.screen;
    Dos& dos = p.machine.dos;
    const std::string& base = p.msg.extraText[2];
    // A tile's DOS name is its layer's part (the name, the dot and the layer's character,
    // as the drive spells them) and two hex digits, the column and the row, which the
    // drive keeps as they are.  So each listed name is taken back to its tile by its
    // part, instead of spelling all 16,384 names a picture could have and looking each up.
    std::unordered_map<std::string, std::vector<int>> layersOfPart;
    for (int layer = 1; layer <= 64; ++layer) {
        const auto dosName = parseDosName(base + "." + layerCharacter(layer) + "00", false);
        if (!dosName) continue;
        std::string part = dosName->text();
        part.resize(part.size() - 2);
        layersOfPart[part].push_back(layer);
    }
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    struct Tile {
        int layer, row, column;
        const std::filesystem::path* path;
    };
    std::vector<Tile> found;
    for (const auto& [dosText, path] : tiles) {
        if (dosText.size() < 3) continue;
        const int column = digit(dosText[dosText.size() - 2]), row = digit(dosText.back());
        if (column < 0 || row < 0) continue;
        const auto hit = layersOfPart.find(dosText.substr(0, dosText.size() - 2));
        if (hit == layersOfPart.end()) continue;
        for (int layer : hit->second) found.push_back({layer, row, column, &path});
    }
    std::sort(found.begin(), found.end(), [](const Tile& a, const Tile& b) {
        return std::tie(a.layer, a.row, a.column) < std::tie(b.layer, b.row, b.column);
    });
    constexpr size_t tileLength = static_cast<size_t>(tileRecords) * recordLength;
    tail.reserve(tail.size() + found.size() * (recordLength + tileLength));
    for (const Tile& t : found) {
        const bool inView = t.layer == s.activeLayer &&
                            (t.column == s.viewColumn || t.column == s.viewColumn + 1) &&
                            (t.row == s.viewRow || t.row == s.viewRow + 1);
        if (inView) continue;
        const std::string name =
            base + "." + layerCharacter(t.layer) + hexDigit(t.column) + hexDigit(t.row);
        const size_t at = tail.size();
        tail.resize(at + recordLength + tileLength, 0);
        std::fill_n(tail.begin() + static_cast<long>(at), recordLength, ' ');
        std::copy(name.begin(), name.end(), tail.begin() + static_cast<long>(at));
        // The tile's first records straight into their place (a shorter file leaves
        // zeros after its end).
        try {
            dos.io().readListedFile(*t.path,
                                    std::span(tail).subspan(at + recordLength, tileLength));
        } catch (const HostError& e) {
            dos.raiseHost(e);
        }
    }
    return tail;
}

std::string highBlock(const Program& p) {
    std::string h = pictureSignature() + "1" + std::string(180, ' ');
    const std::string label = p.units.unitLabel.substr(0, 5);
    h.replace(12, label.size(), label);
    const std::string rest = text(mks(p.units.unitScale)) + text(mks(p.units.gridSize)) +
                             text(mki(p.screen.backgroundColour)) +
                             text(mki(p.screen.paletteNumber)) + p.picture.linkTable.substr(0, 162);
    h.replace(17, std::min(rest.size(), h.size() - 17), rest.substr(0, h.size() - 17));
    return h;
}

std::string lowBlock(const Program& p) {
    std::string l(29, ' ');
    const ScreenState& s = p.screen;
    if (p.picture.bigPictureOn != 0) {
        const std::string big = std::string("V") + static_cast<char>(s.viewRow + 1) +
                                static_cast<char>(s.viewColumn + 1) + text(mki(130)) + "L" +
                                text(mki(s.activeLayer)) + p.start.layerFirstLetter.substr(0, 1);
        l.replace(0, big.size(), big);
    }
    const std::string clock = "T" + text(mki(p.picture.timePos)) + text(mki(p.picture.datePos));
    l.replace(9, clock.size(), clock);
    if (p.status.stripSaved) l[14] = 'T';
    std::string links = p.picture.linkTable;
    links.resize(324, ' ');
    return l + links.substr(162, 162);
}

}  // namespace

std::string pictureSignature() {
    return std::string(titleBanner).substr(0, signatureLength);
}

void applyStoredSettings(Program& p) {
    const std::string high = readBlock(p, highBase);
    const std::string low = readBlock(p, lowBase);
    if (high.compare(0, signatureLength, pictureSignature()) == 0) {
        p.units.unitLabel = high.substr(12, 5);
        p.units.unitScale = realAt(high, 18);
        p.units.gridSize = realAt(high, 22);
        p.picture.linkTable = high.substr(29) + low.substr(29);
        if (static_cast<uint8_t>(at(high, 12)) >= '1') {
            p.screen.backgroundColour = intAt(high, 26);
            p.screen.paletteNumber = intAt(high, 28);
            if (at(low, 10) == 'T') {
                p.picture.timePos = intAt(low, 11);
                p.picture.datePos = intAt(low, 13);
            }
            if (at(low, 15) == 'T') p.loop.pinnedText = p.msg.promptText[106];
            if (at(low, 1) == 'V' && p.screen.workMode == 1) unpackBigPicture(p, low);
        }
    }
    if (at(low, 6) == 'L') takeLayers(p, low);
}

void loadPicture(Program& p) {
    loadImage(p);
    applyStoredSettings(p);
    saveStrip(p);
}

void savePicture(Program& p, Durability durability) {
    putStripBack(p);
    writeBlock(p, highBase, highBlock(p));
    writeBlock(p, lowBase, lowBlock(p));
    // The platform writes a temporary file and renames it over the old one, so a failed
    // save leaves the previous picture whole; its error goes to the error handler.
    // A big picture's tiles go into the same file in the same write, so that the picture
    // on the drive is always either the old one or the whole new one.
    const std::string name = p.start.fileName;
    std::string target = name;
    std::vector<uint8_t> tail;
    if (p.picture.bigPictureOn != 0 && p.screen.workMode == 1) {
        // The name is taken from where it points now: looking up the tiles makes the
        // work drive current.
        target = fullDosName(p.machine.dos, name);
        tail = tileBlocks(p, memoryImageFile(videoSegment, 0, videoBytes(p)).size());
        p.start.fileName = name;
    }
    p.machine.files.bsave(target, videoSegment, 0, videoBytes(p), durability, tail);
    p.picture.linkChanged = 0;
}

void backupName(Program& p, char digit) {
    p.start.fileName = p.start.dataPath + p.msg.extraText[3] + digit;
    const Int kind = p.prompt.promptMsg;
    p.names.parsedPath = std::string(1, p.machine.dos.currentDriveLetter()) + ":";
    p.prompt.promptMsg = 2;
    completeName(p);
    p.prompt.promptMsg = kind;
}

namespace {

// The picture saved as the backup of the current work mode, never as a big picture.
// While the program runs its keys, the files are handed to the background writer: the
// key does not wait for them, and a failure is shown at the next key
// (reportBackgroundSaves).
void writeBackup(Program& p) {
    p.backup.backupCount = 0;
    putStripBack(p);
    // Only the backup's own names are looked up until its files are handed over: the
    // writing of the last backup need not be waited for.
    const Dos::SavingInBackground handing(p.machine.dos);
    backupName(p, hexDigit(p.screen.workMode));
    const Int big = p.picture.bigPictureOn;
    p.picture.bigPictureOn = 0;
    try {
        // A backup that waited for the disk would hold up the key that caused it.
        savePicture(p, Durability::background);
    } catch (...) {
        p.picture.bigPictureOn = big;
        throw;
    }
    p.picture.bigPictureOn = big;
    writeHistoryFile(p);  // the undo history beside it
}

}  // namespace

void automaticBackup(Program& p) {
    if (p.backup.backupInterval == 0) return;
    if (++p.backup.backupCount < p.backup.backupInterval) return;
    writeBackup(p);
}

void immediateBackup(Program& p) {
    writeBackup(p);
}

void reportBackgroundSaves(Program& p) {
    Dos& dos = p.machine.dos;
    const std::vector<Dos::SaveFailure> failures = dos.takeSaveFailures();
    const Dos::SaveFailure* shown = nullptr;
    for (const Dos::SaveFailure& f : failures) {
        if (f.tag.quiet)
            p.history.fileDirty = true;  // the history file is written at the next chance
        else if (!shown)
            shown = &f;
    }
    if (!shown) return;
    // As the failing save would have raised it, with its name on the error screen.
    p.start.fileName = shown->tag.dosName;
    dos.raiseHostAt(shown->error, shown->tag.location);
}

void endBackgroundSaves(Program& p) {
    Dos& dos = p.machine.dos;
    dos.settleSaves();
    for (const Dos::SaveFailure& f : dos.takeSaveFailures())
        if (f.tag.quiet) p.history.fileDirty = true;
    dos.setBackgroundSaves(false);
}

void closingBackup(Program& p) {
    if (p.start.startDrive.empty() || p.msg.extraText[3].empty()) return;
    try {
        restoreReferenceCopy(p);
        writeBackup(p);
    } catch (const RuntimeError&) {
        // nothing more can be done about it while the program ends
    }
}

}  // namespace korv
