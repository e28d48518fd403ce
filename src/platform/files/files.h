#pragma once
// The run-time file services: file numbers 1..4 opened for input, output, append or
// random access; list input and line input; PRINT #, PRINT # USING and WRITE #;
// records with fields; end of file and length; delete, rename and the directory
// listing; memory-image save and load.  Every failure raises the BASIC error number
// through the ErrorContext.  Output and append go through an atomic save, so a save
// that fails leaves the old file as it was.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/runtime_error.h"
#include "dos/dos.h"
#include "files/memory_image.h"

namespace korv {

// One item of a PRINT # or WRITE # statement.
using FileItem = std::variant<int16_t, float, std::string>;

class Files {
  public:
    static constexpr int maxFiles = 4;
    static constexpr int defaultRecordLength = 128;

    Files(Dos& dos, ErrorContext& errors);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    // Mode "I", "O", "A" or "R" (either case).  Errors 52 (number outside 1..4),
    // 55 (number in use, or the file open elsewhere for writing), 54 (mode), 53, 64, 76...
    void open(int n, std::string_view mode, std::string_view name,
              int recordLength = defaultRecordLength);
    // Saves an output file (with its closing 1Ah); a closed number is no error.
    void close(int n);
    void closeAll();
    // Closes every file without saving (no output file replaces its old one); used once
    // the devices they would write to are going away.
    void abandonAll() noexcept;
    bool isOpen(int n) const;

    // INPUT # items; error 62 past the end, 6 for an integer out of range.
    int16_t inputInteger(int n);
    float inputReal(int n);
    std::string inputString(int n);
    // LINE INPUT #: the line up to CR (LF), at most 255 characters.
    std::string lineInput(int n);
    // INPUT$(count, #n): the next characters as they are; error 62 past the end.
    std::string inputChars(int n, int count);
    bool eof(int n);
    long lof(int n);

    // PRINT #: numbers as on the screen (sign or blank, trailing blank), strings as
    // they are; printComma moves to the next 14-column zone; printLineEnd writes CR LF.
    void print(int n, const FileItem& item);
    void printComma(int n);
    void printLineEnd(int n);
    void printUsing(int n, std::string_view pattern, float value);
    // One WRITE # statement: items separated by commas, strings quoted, numbers without
    // the leading blank, then CR LF.
    void write(int n, std::span<const FileItem> items);

    // FIELD: fields numbered from 0 laid out from the start of the record buffer;
    // error 50 when they are longer than the record.
    void field(int n, std::span<const int> widths);
    // LSET / RSET: the value cut to the field's width and padded with blanks.
    void lset(int n, int field, std::string_view value);
    void rset(int n, int field, std::string_view value);
    std::string fieldText(int n, int field);
    std::span<uint8_t> recordBuffer(int n);
    // GET / PUT of record 1..2^25 (error 63 otherwise); 0 means the next record.  A
    // record beyond the end reads as zero bytes.
    void getRecord(int n, long record = 0);
    void putRecord(int n, long record = 0);

    // KILL (wildcards allowed; 53 when nothing matches, 55 when one is open, 70 when
    // one is read-only), NAME (53 missing source, 58 existing target), FILES.
    void kill(std::string_view pattern);
    void rename(std::string_view from, std::string_view to);
    std::vector<DirEntry> listing(std::string_view pattern);

    // BSAVE / BLOAD with errors (BLOAD of a file that is not a memory image: 54).
    // `durability` says whether the save waits for the disk (see AtomicFile).  `tail`
    // follows the memory image in the same file, written with it in one go (the tiles a
    // big picture carries after its image).  With Durability::background the file may be
    // handed to the DOS layer's background writer (Dos::saveInBackground).
    void bsave(std::string_view name, uint16_t segment, uint16_t offset,
               std::span<const uint8_t> block, Durability durability = Durability::synced,
               std::span<const uint8_t> tail = {});
    MemoryImageHeader bload(std::string_view name, std::span<uint8_t> into);
    // The same with result codes: 0 done, 3 empty name, 11 bad header or short file,
    // 5 short write (the incomplete file is not kept), otherwise the DOS error code.
    int memoryImageSave(std::string_view name, uint16_t segment, uint16_t offset,
                        std::span<const uint8_t> block);
    int memoryImageLoad(std::string_view name, std::span<uint8_t> into);

  private:
    struct OpenFile;

    OpenFile& get(int n);
    OpenFile& getMode(int n, std::string_view modes);
    void emit(OpenFile& f, std::string_view bytes);
    void flush(OpenFile& f);
    void commit(OpenFile& f);
    void openRandom(OpenFile& f, const ResolvedName& r);
    void closeRandom(OpenFile& f);
    void copyBeforeWrite(OpenFile& f);
    bool openElsewhere(const std::filesystem::path& hostPath) const;
    void checkWritable(const ResolvedName& r) const;
    std::pair<int, int> fieldAt(OpenFile& f, int field);
    uint64_t recordOffset(OpenFile& f, long record);
    std::string entry(int n, bool isString);

    Dos& dos_;
    float entryValue(int n);
    ErrorContext& errors_;
    std::array<std::unique_ptr<OpenFile>, maxFiles> files_;
};

}  // namespace korv
