// Random-access files: the record buffer, its fields, GET and PUT.
#include <algorithm>
#include <numeric>

#include "files/files.h"
#include "files/open_file.h"

namespace korv {

namespace {
constexpr long kMaxRecord = 1L << 25;
}

// Widths are laid end to end from byte 0: 10, 20, 5 become (0,10), (10,20), (30,5). Both checks
// come before the old list is cleared, so a refused list leaves the earlier fields in force.
void Files::field(int n, std::span<const int> widths) {
    OpenFile& f = getMode(n, "R");
    long total = 0;
    for (int w : widths) {
        if (w < 0 || w > 255) errors_.raise(err::illegalFunctionCall);
        total += w;
    }
    if (total > f.recordLength) errors_.raise(err::fieldOverflow);
    f.fields.clear();
    int offset = 0;
    for (int w : widths) {
        f.fields.emplace_back(offset, w);
        offset += w;
    }
}

std::pair<int, int> Files::fieldAt(OpenFile& f, int field) {
    if (field < 0 || field >= static_cast<int>(f.fields.size()))
        errors_.raise(err::illegalFunctionCall);
    return f.fields[static_cast<size_t>(field)];
}

void Files::lset(int n, int field, std::string_view value) {
    OpenFile& f = getMode(n, "R");
    auto [offset, width] = fieldAt(f, field);
    auto text = value.substr(0, static_cast<size_t>(width));
    auto at = f.buffer.begin() + offset;
    // The copy returns the end of the text, where the padding starts: "AB" in a width of 5 gets
    // three blanks after it.
    std::fill_n(std::copy(text.begin(), text.end(), at), width - static_cast<int>(text.size()),
                ' ');
}

void Files::rset(int n, int field, std::string_view value) {
    OpenFile& f = getMode(n, "R");
    auto [offset, width] = fieldAt(f, field);
    // Too long a value is cut on the right, as LSET does.
    auto text = value.substr(0, static_cast<size_t>(width));
    auto at = std::fill_n(f.buffer.begin() + offset, width - static_cast<int>(text.size()), ' ');
    std::copy(text.begin(), text.end(), at);
}

std::string Files::fieldText(int n, int field) {
    OpenFile& f = getMode(n, "R");
    auto [offset, width] = fieldAt(f, field);
    return std::string(f.buffer.begin() + offset, f.buffer.begin() + offset + width);
}

std::span<uint8_t> Files::recordBuffer(int n) {
    return getMode(n, "R").buffer;
}

// Record 0 means the one after the last used. The next number is stored here, before the caller
// reads or writes, so it moves on even if that fails; a number out of range leaves it alone.
// Record 3 of length 128 gives offset 256 and next record 4.
uint64_t Files::recordOffset(OpenFile& f, long record) {
    if (record == 0) record = f.nextRecord;
    if (record < 1 || record > kMaxRecord) errors_.raise(err::badRecordNumber);
    f.nextRecord = record + 1;
    return static_cast<uint64_t>(record - 1) * static_cast<uint64_t>(f.recordLength);
}

void Files::getRecord(int n, long record) {
    OpenFile& f = getMode(n, "R");
    uint64_t offset = recordOffset(f, record);
    // Cleared first so that bytes past the end of the file do not keep the previous record's
    // contents.
    std::fill(f.buffer.begin(), f.buffer.end(), 0);
    try {
        dos_.io().check(HostOp::read, f.hostPath);
        dos_.io().readAt(f.randomFd(), offset, f.buffer);
        // True for a partly present record too: with 128-byte records in a 300-byte file, record 3
        // ends at 384.
        f.pastEnd = offset + f.buffer.size() > HostFile::sizeOf(f.randomFd());
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
}

void Files::putRecord(int n, long record) {
    OpenFile& f = getMode(n, "R");
    // After a failed write the copy is abandoned: the old file stays as it was.
    if (f.failedWith) errors_.raise(f.failedWith);
    uint64_t offset = recordOffset(f, record);
    try {
        copyBeforeWrite(f);
        // A gap before the record reads back as zero bytes.
        dos_.io().writeAt(f.randomFd(), offset, f.buffer, f.hostPath);
    } catch (const HostError& e) {
        // Caught just to keep the BASIC error code; later PUTs on this open file then raise it
        // before the record number advances.
        try {
            dos_.raiseHost(e);
        } catch (const RuntimeError& r) {
            f.failedWith = r.code;
            throw;
        }
    }
}

}  // namespace korv
