/*
 * Turns a dropped file into an import and a sentence for the title. Refusals come back as text in
 * the same way as successes, the extension being tested before anything is read.
 */
#include "window_drop.h"

#include "common/picture_import.h"
#include "convert/picture_png.h"
#include "program/file_names.h"

namespace korv {

std::string importDropped(const std::filesystem::path& file, const std::filesystem::path& driveDir,
                          char drive) {
    const std::string name = file.filename().string();
    const std::string ext = upperCased(file.extension().string());
    if (ext != ".PIC" && ext != ".PNG") return name + " not imported: not a .PIC or .png file";
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readImportFile(file, bytes, why)) return name + " not imported: " + why;
    // Handed to the import as its PNG reader, so the import itself needs no knowledge of the
    // converter.
    const auto fromPng = [](const std::vector<uint8_t>& png) {
        return convert::pictureOfPng(png).file;
    };
    const ImportOutcome o = importPicture(driveDir, name, bytes, IfPresent::newName, fromPng);
    return importReport(name, o, drive);
}

}  // namespace korv
