// The program's side of the window: the unsaved-changes flag at keeps, saves and opens,
// the close question's save (to the picture's file, or through the file prompt), the
// aim of the pointing mouse and files dropped on the window.
#include "window_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "core/connect.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"
#include "store/unsaved.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct WindowLink : ::testing::Test {
    testing::FakeHost host;
    Machine machine{host};
    Program p{machine};
    fs::path dir = fs::temp_directory_path() / ("korv-window-link-" + std::to_string(::getpid()));
    WindowLink() {
        fs::remove_all(dir);
        fs::create_directories(dir / "B");
        fs::create_directories(dir / "C");
        machine.dos.mapDrive('B', dir / "B");
        machine.dos.mapDrive('C', dir / "C");
        connectProgram(p);
        p.msg.fileExt[2] = ".PIC";
        p.screen.screenMode = 1;
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
    }
    ~WindowLink() override { fs::remove_all(dir); }
};

TEST_F(WindowLink, KeepsMarkChangesAndASaveClearsThem) {
    EXPECT_FALSE(p.picture.unsavedChanges);  // the blank start picture
    machine.video.bytes[0] = 0xE4;
    takeReferenceCopy(p);
    EXPECT_TRUE(p.picture.unsavedChanges);
    EXPECT_EQ(pictureTitleText(pictureTitle(p)), "*(no name) \u2014 KORVANTELIX");

    p.picture.pictureFile = "B:\\FIRST.PIC";
    std::string error;
    ASSERT_EQ(saveForClose(p, error), CloseSave::saved) << error;
    EXPECT_FALSE(p.picture.unsavedChanges);
    const auto file = fileBytes(dir / "B" / "FIRST.PIC");
    ASSERT_GE(file.size(), 7u + 16384);
    EXPECT_EQ(file[0], 0xFD);
    EXPECT_EQ(file[7], 0xE4);
    EXPECT_EQ(pictureTitleText(pictureTitle(p)), "FIRST.PIC \u2014 KORVANTELIX");
    EXPECT_EQ(p.picture.pictureSaves, 1);

    // The same picture kept again is no change; another pixel is.
    takeReferenceCopy(p);
    EXPECT_FALSE(p.picture.unsavedChanges);
    machine.video.bytes[1] = 0x03;
    takeReferenceCopy(p);
    EXPECT_TRUE(p.picture.unsavedChanges);
}

}  // namespace
}  // namespace korv
