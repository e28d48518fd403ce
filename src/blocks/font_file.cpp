#include "blocks/font_file.h"

#include <array>
#include <string>

#include "base/numeric.h"
#include "blocks/block_files.h"
#include "ui/prompt.h"

namespace korv::font {

int16_t wordAt(std::span<const uint8_t> record, int at) {
    const auto i = static_cast<size_t>(at);
    return static_cast<int16_t>(record[i] | (record[i + 1] << 8));
}

void setWordAt(std::span<uint8_t> record, int at, int16_t v) {
    const auto i = static_cast<size_t>(at);
    const auto u = static_cast<uint16_t>(v);
    record[i] = static_cast<uint8_t>(u & 0xFF);
    record[i + 1] = static_cast<uint8_t>(u >> 8);
}

void openFontFile(Program& p, int n) {
    Files& f = p.machine.files;
    f.open(n, "R", p.start.fileName, recordBytes);
    const std::array<int, 1> whole{recordBytes};
    f.field(n, whole);
}

}  // namespace korv::font

namespace korv {

namespace {

using namespace font;

constexpr int file = 1;
constexpr int keySlot = 55, spaceWidthSlot = 56, letterGapSlot = 57;

// A file shorter than its index gets the missing index records: the first one written
// starts with the signature, every other byte is 0.
int completeIndex(Program& p) {
    Files& f = p.machine.files;
    int next = cint(static_cast<Real>(f.lof(file)) / recordBytes + 1);
    bool first = true;
    while (next <= indexRecords) {
        std::span<uint8_t> r = f.recordBuffer(file);
        std::fill(r.begin(), r.end(), 0);
        if (first) {
            r[0] = signature0;
            r[1] = signature1;
            first = false;
        }
        f.putRecord(file, next);
        ++next;
    }
    return next;
}

// The glyph as one byte string cut into records from `record` on, each padded with blanks.
void writeGlyphRecords(Program& p, int record) {
    const std::vector<int16_t> words = blockWords(p);
    const int w = static_cast<int>(words.size());
    std::string s;
    auto word = [&](int v) {
        const auto u = static_cast<uint16_t>(v);
        s += static_cast<char>(u & 0xFF);
        s += static_cast<char>(u >> 8);
    };
    Files& f = p.machine.files;
    auto flush = [&] {
        std::span<uint8_t> r = f.recordBuffer(file);
        std::fill(r.begin(), r.end(), ' ');
        std::copy(s.begin(), s.end(), r.begin());
        f.putRecord(file, record++);
        s.clear();
    };
    word(2 * (w - 1));
    word(0);
    word(0);
    word(4 * p.pen.blockWidth);
    for (int16_t v : words) {
        word(v);
        if (static_cast<int>(s.size()) == recordBytes) flush();
    }
    if (!s.empty()) flush();
}

}  // namespace

void writeGlyph(Program& p) {
    p.status.promptLine = p.msg.promptText[keySlot];
    p.prompt.promptDefault.clear();
    choicePrompt(p);
    const int c = p.key.keyCode;
    // Entry 0 is the signature: a glyph for code 0 (an extended key) would make the
    // whole file unreadable.
    if (c <= 0 || c > 255) {
        p.machine.sound.beep();
        return;
    }
    Files& f = p.machine.files;
    openFontFile(p, file);
    try {
        const int glyphRecord = completeIndex(p);
        int16_t entry = 0;
        if (c == spacingCode) {
            // The spacing word holds the width times 128 plus the gap: bounded so that
            // it stays a 16-bit word the reader splits back into the two.
            p.prompt.inputMin = 0;
            p.prompt.inputMax = 255;
            const float width = askNumber(p, spaceWidthSlot, 0);
            entry = cint(width * 128);
            p.prompt.inputMin = 0;
            p.prompt.inputMax = 127;
            const float gap = askNumber(p, letterGapSlot, 0);
            entry = cint(static_cast<Real>(entry) + gap);
        } else {
            entry = static_cast<int16_t>(glyphRecord);
            writeGlyphRecords(p, glyphRecord);
        }
        // Read after the glyph went out: the record buffer is the file's only one.
        f.getRecord(file, indexRecord(c));
        setWordAt(f.recordBuffer(file), indexByte(c), entry);
        f.putRecord(file, indexRecord(c));
    } catch (...) {
        f.close(file);
        throw;
    }
    f.close(file);
}

}  // namespace korv
