#include "blocks/block_files.h"

#include <algorithm>

#include "blocks/font_file.h"
#include "errors/error_handler.h"
#include "format/number_format.h"
#include "program/file_names.h"
#include "program/helpers.h"
#include "store/block_image.h"
#include "store/picture_file.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int pictureKind = 2, blockKind = 3, fontKind = 4, imageReadKind = 6, programTextKind = 14;
constexpr int writePrompt = 35, readPrompt = 19;  // 16 q + kind 3
constexpr int wordsPerDataLine = 34;
constexpr int firstDataLine = 20001;
constexpr int errSubscript = 9;
// BSAVE writes the block's segment and offset; a reader ignores them.
constexpr uint16_t imageSegment = 0, imageOffset = 0;

std::string printed(int v) {
    return numberText(static_cast<float>(v)) + " ";
}

// A number as the program text's data lines hold it: no leading blank.
std::string plain(int v) {
    return std::to_string(v);
}

void writeText(Program& p, const std::string& text) {
    Files& f = p.machine.files;
    f.open(1, "O", p.start.fileName);
    f.print(1, text);
    f.close(1);
}

void writeMemoryImage(Program& p, const std::vector<int16_t>& words) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * words.size());
    for (int16_t w : words) {
        const auto u = static_cast<uint16_t>(w);
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    p.machine.files.bsave(p.start.fileName, imageSegment, imageOffset, bytes);
}

// The program text takes a while for a big block: the bottom line says so.
void programTextMessage(Program& p) {
    p.status.statusText = p.msg.promptText[9] + p.msg.promptText[99];
    showBottomLine(p);
}

// A memory image goes into blockImage after the current block became the spare; a file
// whose first byte is not 0xFD leaves it there and beeps.
bool readMemoryImage(Program& p) {
    swapWithSpare(p);
    p.tools.sheetLoaded = 0;
    ImageArray& b = blockArray(p);
    std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(b.data()), 2 * b.size());
    try {
        p.machine.files.bload(p.start.fileName, bytes);
    } catch (const RuntimeError& e) {
        if (e.code != err::badFileMode) throw;
        p.machine.sound.beep();
        return false;
    }
    return true;
}

// The count c, then the words 0..c; a count the block array cannot hold is refused
// before anything is stored (subscript out of range).
void readIntegerList(Program& p) {
    Files& f = p.machine.files;
    const int count = f.inputInteger(1);
    if (count < 0 || count >= static_cast<int>(blockArrayWords)) {
        f.close(1);
        throw RuntimeError(errSubscript);
    }
    ImageArray& b = blockArray(p);
    for (int i = 0; i <= count; ++i) b[static_cast<size_t>(i)] = f.inputInteger(1);
    f.close(1);
}

// Opens the list; a missing name with another extension is tried again with the block
// extension (the error handler renames it), which may then be a memory image.
enum class Opened { list, again };
Opened openIntegerList(Program& p) {
    try {
        located(p, Location::blockFileOpen,
                [&] { p.machine.files.open(1, "I", p.start.fileName); });
        return Opened::list;
    } catch (const RuntimeError& e) {
        if (resumeInside(p, e) == Resume::retry) return Opened::again;
        throw;
    }
}

}  // namespace

bool hasExtension(const Program& p, const std::string& name, int kind) {
    const std::string& ext = p.msg.fileExt[static_cast<size_t>(kind)];
    return name.size() >= 3 && !ext.empty() && name.compare(name.size() - 3, 3, ext) == 0;
}

std::vector<int16_t> blockWords(Program& p) {
    ImageArray& b = blockArray(p);
    b[0] = p.pen.blockWidth;
    b[1] = p.pen.blockHeight;
    const int w = std::clamp(p.imageWords(), 0, static_cast<int>(blockArrayWords));
    return {b.begin(), b.begin() + w};
}

std::string integerListText(const std::vector<int16_t>& words) {
    std::string s = printed(static_cast<int>(words.size()) - 1) + "\r\n";
    for (int16_t w : words) s += printed(w);
    return s + "\r\n";
}

std::string programText(const Program& p, const std::vector<int16_t>& words) {
    const auto& t = p.msg.promptText;
    const int last = static_cast<int>(words.size()) - 1;
    std::string s = t[100] + printed(last) + t[101] + printed(last) + t[102];
    for (size_t i = 0; i < words.size(); ++i) {
        if (i % wordsPerDataLine == 0) {
            s += "\r\n" + printed(firstDataLine + static_cast<int>(i / wordsPerDataLine)) + t[103];
        } else {
            s += ",";
        }
        s += plain(words[i]);
    }
    return s + "\r\n";
}

void writeBlockFile(Program& p) {
    p.prompt.promptMsg = writePrompt;
    fileNamePrompt(p);
    writeBlockFileNamed(p);
}

void writeBlockFileNamed(Program& p) {
    p.loop.toolMode = ToolMode::none;
    const std::string& name = p.start.fileName;
    if (p.screen.workMode == 3 && hasExtension(p, name, pictureKind)) {
        savePicture(p);
        return;
    }
    const std::vector<int16_t> words = blockWords(p);
    if (hasExtension(p, name, blockKind)) {
        writeMemoryImage(p, words);
    } else if (hasExtension(p, name, fontKind)) {
        writeGlyph(p);
    } else if (hasExtension(p, name, programTextKind)) {
        programTextMessage(p);
        writeText(p, programText(p, words));
    } else {
        writeText(p, integerListText(words));
    }
}

bool readBlockFile(Program& p) {
    p.prompt.promptMsg = readPrompt;
    fileNamePrompt(p);
    return readBlockFileNamed(p);
}

bool readBlockFileNamed(Program& p) {
    for (;;) {
        const std::string& name = p.start.fileName;
        if (p.screen.workMode == 3 && hasExtension(p, name, pictureKind)) {
            loadPicture(p);
            return false;
        }
        if (hasExtension(p, name, imageReadKind)) {
            if (!readMemoryImage(p)) return false;
            break;
        }
        if (openIntegerList(p) == Opened::list) {
            readIntegerList(p);
            break;
        }
    }
    const ImageArray& b = p.images.blockImage;
    p.pen.blockWidth = b[0];
    p.pen.blockHeight = b[1];
    return true;
}

}  // namespace korv
