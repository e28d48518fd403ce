#pragma once
// A file from outside (the page's import, a file dropped on the window) onto a drive
// folder as a picture the program can open: at most `largestImport` bytes, an 8.3 name
// that is no device, and the content a picture file (a memory image) or, where the host
// can convert one, a PNG.  Written beside its place and renamed, so a failure leaves
// nothing behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korv {

constexpr size_t largestImport = 4 * 1024 * 1024;

// The numbers are the page's (korv_import's result).
enum class ImportResult {
    imported = 0,
    notPicture = 1,
    tooLarge = 2,
    badName = 3,
    present = 4,  // a file of that name is there and the caller did not want it replaced
    writeFailed = 5,
};

// What happens when the drive already holds a file of the name.
enum class IfPresent { refuse, replace, newName };

struct ImportOutcome {
    ImportResult result = ImportResult::imported;
    std::string name;                // the DOS name on the drive ("FIRST.PIC"), when known
    std::filesystem::path hostPath;  // where it was written
    std::string why;                 // a refusal's reason in words
};

// Turns a PNG's bytes into a picture file's bytes; throws std::exception with the
// reason when the PNG does not fit.
using PngToPicture = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& png)>;

// Whether the host name ends in ".png" (any letter case).
bool isPngName(const std::string& hostName);

// Imports `bytes`, called `hostName` outside, into `driveDir`.  A PNG (by its name,
// when `fromPng` is given) becomes NAME.PIC; anything else must be a picture file and
// keeps its name.
ImportOutcome importPicture(const std::filesystem::path& driveDir, const std::string& hostName,
                            std::span<const uint8_t> bytes, IfPresent ifPresent,
                            const PngToPicture& fromPng = {});

// The file's bytes, at most one more than `largestImport` (more is refused anyway);
// false when it cannot be read as a regular file.
bool readImportFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes,
                    std::string& why);

// The title's words for an outcome: where it went and how to open it, or why not.
std::string importReport(const std::string& hostName, const ImportOutcome& o, char drive);

}  // namespace korv
