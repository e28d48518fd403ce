// Files from outside onto a drive folder: the size limit, an 8.3 name that is no device,
// a picture file's content (or a PNG through the given converter), and a picture that is
// there already refused, replaced or kept beside under a new name.
#include "common/picture_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace korv {
namespace {

namespace fs = std::filesystem;

// A picture file as the memory-image save writes it: FD, B800, 0, 16384, the bytes.
std::vector<uint8_t> pictureFile(uint8_t first) {
    std::vector<uint8_t> f = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    f.resize(7 + 16384, 0);
    f[7] = first;
    return f;
}

// The first picture byte of a picture file, -1 when there is none.
int firstByte(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
    return b.size() > 7 ? b[7] : -1;
}

struct PictureImport : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("korv-import-" + std::to_string(::getpid()));
    PictureImport() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~PictureImport() override { fs::remove_all(dir); }
};

TEST_F(PictureImport, RefusalsSayWhy) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        ImportResult result;
        const char* why;
    };
    const Case cases[] = {
        {"BIG.PIC", std::vector<uint8_t>(largestImport + 1, 0xFD), ImportResult::tooLarge,
         "larger than 4 MB"},
        {"NOTE.PIC",
         {'h', 'e', 'l', 'l', 'o'},
         ImportResult::notPicture,
         "not a picture the program can open"},
        {"much too long.PIC", pictureFile(1), ImportResult::badName, "not an 8.3 DOS name"},
        {"LPT1.PIC", pictureFile(1), ImportResult::badName, "not an 8.3 DOS name"},
        {"A*.PIC", pictureFile(1), ImportResult::badName, "not an 8.3 DOS name"},
    };
    for (const Case& c : cases) {
        const ImportOutcome o = importPicture(dir, c.name, c.bytes, IfPresent::newName);
        EXPECT_EQ(o.result, c.result) << c.name;
        EXPECT_EQ(o.why, c.why) << c.name;
    }
    EXPECT_TRUE(fs::is_empty(dir));  // nothing written, no temporary file left
}

TEST_F(PictureImport, APictureThereIsNeverReplacedUnasked) {
    ASSERT_EQ(importPicture(dir, "first.pic", pictureFile(1), IfPresent::newName).name,
              "FIRST.PIC");
    // The same name again, in another letter case: refused, or beside it under a new name.
    EXPECT_EQ(importPicture(dir, "FIRST.PIC", pictureFile(2), IfPresent::refuse).result,
              ImportResult::present);
    const ImportOutcome second =
        importPicture(dir, "First.Pic", pictureFile(2), IfPresent::newName);
    EXPECT_EQ(second.result, ImportResult::imported);
    EXPECT_EQ(second.name, "FIRST1.PIC");
    EXPECT_EQ(importPicture(dir, "FIRST.PIC", pictureFile(3), IfPresent::newName).name,
              "FIRST2.PIC");
    EXPECT_EQ(firstByte(dir / "FIRST.PIC"), 1);  // the first one kept its bytes
    EXPECT_EQ(firstByte(dir / "FIRST1.PIC"), 2);
    // An eight-letter name gives up its last letters to the number.
    importPicture(dir, "LONGNAME.PIC", pictureFile(1), IfPresent::newName);
    EXPECT_EQ(importPicture(dir, "LONGNAME.PIC", pictureFile(1), IfPresent::newName).name,
              "LONGNAM1.PIC");
    // Asked: replaced in place, under the spelling it has on the disk.
    std::ofstream(dir / "low.pic", std::ios::binary)
        .write(reinterpret_cast<const char*>(pictureFile(4).data()), 7 + 16384);
    EXPECT_EQ(importPicture(dir, "LOW.PIC", pictureFile(9), IfPresent::replace).result,
              ImportResult::imported);
    EXPECT_EQ(firstByte(dir / "low.pic"), 9);
    EXPECT_FALSE(fs::exists(dir / "LOW.PIC") && !fs::equivalent(dir / "LOW.PIC", dir / "low.pic"));
}

TEST_F(PictureImport, APngGoesThroughTheConverterAndComesInAsNamePic) {
    std::vector<uint8_t> seen;
    const PngToPicture convert = [&](const std::vector<uint8_t>& png) {
        seen = png;
        if (png.empty()) throw std::runtime_error("the PNG has no palette");
        return pictureFile(7);
    };
    const ImportOutcome o = importPicture(dir, "Drawing.png", std::vector<uint8_t>{1, 2, 3},
                                          IfPresent::newName, convert);
    EXPECT_EQ(o.result, ImportResult::imported);
    EXPECT_EQ(o.name, "DRAWING.PIC");
    EXPECT_EQ(seen, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(firstByte(dir / "DRAWING.PIC"), 7);
    const ImportOutcome refused =
        importPicture(dir, "rgb.png", std::vector<uint8_t>{}, IfPresent::newName, convert);
    EXPECT_EQ(refused.result, ImportResult::notPicture);
    EXPECT_EQ(importReport("rgb.png", refused, 'B'),
              "rgb.png not imported: the PNG has no palette");
    EXPECT_EQ(importReport("Drawing.png", o, 'B'), "Drawing.png is B:DRAWING.PIC (F8 o opens it)");
}

TEST_F(PictureImport, OnlyRegularFilesAreRead) {
    std::vector<uint8_t> bytes;
    std::string why;
    const fs::path fifo = dir / "PIPE.PIC";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(readImportFile(fifo, bytes, why));  // at once, without a writer
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(readImportFile(dir, bytes, why));
    EXPECT_FALSE(readImportFile(dir / "MISSING.PIC", bytes, why));
    std::ofstream(dir / "A.PIC", std::ios::binary) << "abc";
    ASSERT_TRUE(readImportFile(dir / "A.PIC", bytes, why));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
}

}  // namespace
}  // namespace korv
