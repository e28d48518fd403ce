// The recovery picture of a closed window: the kept picture, not what the screen showed
// last (previews, the cursor, the bottom line), in the picture-file layout.
#include "recovery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

struct Recovery : ::testing::Test {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    fs::path dir = fs::temp_directory_path() / ("korv-recovery-" + std::to_string(::getpid()));
    Recovery() {
        fs::create_directories(dir);
        p.screen.screenMode = 1;
        modeValues(p);
        setGraphicsMode(p);
    }
    ~Recovery() override { fs::remove_all(dir); }
};

TEST_F(Recovery, BlankPictureWritesNothing) {
    takeReferenceCopy(p);
    EXPECT_FALSE(writeRecoveryPicture(p, recoveryPicturePath(dir)));
    EXPECT_FALSE(fs::exists(recoveryPicturePath(dir)));
}

TEST_F(Recovery, TheKeptPictureIsWrittenAsAPictureFile) {
    machine.video.bytes[0] = 0xE4;  // row 0: pixels 3, 2, 1, 0
    takeReferenceCopy(p);
    machine.video.bytes[80] = 0xFF;  // a preview drawn after the last keep
    ASSERT_TRUE(writeRecoveryPicture(p, recoveryPicturePath(dir)));
    std::ifstream in(recoveryPicturePath(dir), std::ios::binary);
    const std::vector<uint8_t> f(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(f.size(), 7u + 16384);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 7),
              (std::vector<uint8_t>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(f[7], 0xE4);
    EXPECT_EQ(f[7 + 80], 0x00);  // the preview is not part of the picture
    std::ostringstream said;
    reportRecoveryPicture(recoveryPicturePath(dir), said);
    EXPECT_NE(said.str().find("RECOVER.PIC"), std::string::npos);
}

}  // namespace
}  // namespace korv
