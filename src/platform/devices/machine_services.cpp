/*
 * Independent helpers that work directly on the caller's words, bytes, strings and video memory.
 * Numbers arrive as signed 16-bit values but are often taken as unsigned, and failure is reported
 * in different ways: the word fill raises an error, while the bit field and delimited field
 * routines store -1 in a width or length argument. The two bit field routines share one placement
 * step, so they agree on where a field lies.
 */
#include "devices/machine_services.h"

#include <algorithm>

namespace korv {

void fillWords(std::span<int16_t> words, int count, int16_t value, const ErrorContext& errors) {
    // A negative count is taken as unsigned, so -1 asks for 65535 words and is refused unless the
    // span holds that many.
    size_t n = static_cast<uint16_t>(count);
    if (n > words.size()) errors.raise(err::illegalFunctionCall);
    std::fill_n(words.begin(), n, value);
}

namespace {

// Where field k of width w lies: first byte, bit offset in it, and whether it straddles.
struct FieldPlace {
    size_t byte;
    int shift;  // right shift of the big-endian word that brings the field to bit 0
    bool straddles;
};

bool placeField(size_t size, int k, int w, FieldPlace& place) {
    if (w < 1 || w > 8) return false;
    uint32_t bit = static_cast<uint32_t>(static_cast<uint16_t>(k)) * static_cast<uint32_t>(w);
    if (bit > 0xFFFF) return false;
    place.byte = bit >> 3;
    place.straddles = (bit & 7) + w > 8;
    // Fields are packed from the high bit down. With k = 2 and w = 3 the field starts at bit 6 of
    // byte 0, straddles into byte 1 and needs a shift of 16 - 6 - 3 = 7.
    place.shift = 16 - static_cast<int>(bit & 7) - w;
    return place.byte + (place.straddles ? 1 : 0) < size;
}

}  // namespace

void bitFieldPut(std::span<uint8_t> bytes, int k, int16_t& width, int value) {
    FieldPlace at;
    if (!placeField(bytes.size(), k, width, at)) {
        // The caller learns of the failure through its width, and no byte is changed; a later call
        // with -1 fails as well.
        width = -1;
        return;
    }
    uint16_t mask = static_cast<uint16_t>(((1 << width) - 1) << at.shift);
    uint16_t word = static_cast<uint16_t>(bytes[at.byte] << 8);
    // The second byte is touched only for a straddling field, since otherwise it may lie past the
    // end of the span.
    if (at.straddles) word |= bytes[at.byte + 1];
    word = static_cast<uint16_t>((word & ~mask) | ((value << at.shift) & mask));
    bytes[at.byte] = static_cast<uint8_t>(word >> 8);
    if (at.straddles) bytes[at.byte + 1] = static_cast<uint8_t>(word);
}

void bitFieldGet(std::span<const uint8_t> bytes, int k, int16_t& width, int16_t& result) {
    FieldPlace at;
    if (!placeField(bytes.size(), k, width, at)) {
        width = -1;
        return;
    }
    uint16_t word = static_cast<uint16_t>(bytes[at.byte] << 8);
    if (at.straddles) word |= bytes[at.byte + 1];
    result = static_cast<int16_t>((word >> at.shift) & ((1 << width) - 1));
}

void delimitedField(std::string_view text, std::string_view delimiter, int n, int16_t& start,
                    int16_t& length) {
    // Only length reports this case; start keeps its old value.
    if (delimiter.empty()) {
        length = -1;
        return;
    }
    size_t from = 0;
    for (int field = 1; field < n && from <= text.size(); ++field) {
        size_t d = text.find(delimiter[0], from);
        // One past the text size means there is no further field. In "ab,c" field 2 gives start 4
        // and length 1, field 3 gives start 5 and length 0. Only the delimiter's first character
        // counts.
        from = d == std::string_view::npos ? text.size() + 1 : d + 1;
    }
    if (n < 1 || from > text.size()) {
        start = static_cast<int16_t>(text.size() + 1);
        length = 0;
        return;
    }
    size_t end = std::min(text.find(delimiter[0], from), text.size());
    start = static_cast<int16_t>(from + 1);
    length = static_cast<int16_t>(end - from);
}

void shiftLeft(int16_t& value, int count) {
    uint16_t v = static_cast<uint16_t>(value);
    value =
        (count < 0 || count >= 16) ? 0 : static_cast<int16_t>(static_cast<uint16_t>(v << count));
}

void shiftRight(int16_t& value, int count) {
    uint16_t v = static_cast<uint16_t>(value);
    // The shift is done unsigned, so zeros enter at the top: -1 shifted by 1 gives 32767.
    value = (count < 0 || count >= 16) ? 0 : static_cast<int16_t>(v >> count);
}

void upperCase(std::string& s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

void lowerCase(std::string& s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

void fastTextWrite(VideoMemory& video, std::string_view text, int row, int column, int attribute,
                   int page) {
    int columns = video.bios.word(BiosData::textColumns);
    long base = video.bios.monochrome() ? 0 : 4096L * page;
    long offset = base + 2L * ((row - 1) * static_cast<long>(columns) + (column - 1));
    for (char c : text) {
        const uint8_t cell[2] = {static_cast<uint8_t>(c), static_cast<uint8_t>(attribute)};
        for (uint8_t b : cell) {
            auto address = static_cast<uint16_t>(offset++);  // offsets wrap in the segment
            // Writes to the upper half of the segment are dropped; lower addresses are folded into
            // the video memory by the mask.
            if (address < 0x8000) video.bytes[address & (VideoMemory::size - 1)] = b;
        }
    }
}

void commandTail(std::string& area, std::string_view tail) {
    std::string text = tail.empty() ? std::string() : " " + std::string(tail);
    // The count byte, 126 characters and the closing carriage return exactly fill the 128 bytes.
    text.resize(std::min<size_t>(text.size(), 126));
    std::string dos(128, '\0');
    dos[0] = static_cast<char>(text.size());
    dos.replace(1, text.size(), text);
    dos[1 + text.size()] = '\r';
    // The area keeps its own size: a shorter one receives only the first bytes, a longer one keeps
    // its remainder.
    std::copy_n(dos.begin(), std::min(area.size(), dos.size()), area.begin());
}

}  // namespace korv
