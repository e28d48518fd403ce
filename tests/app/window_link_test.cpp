// The program's side of the window: the unsaved-changes flag at keeps, saves and opens,
// the close question's save (to the picture's file, or through the file prompt), the
// aim of the pointing mouse and files dropped on the window.
#include "window_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>

#include "convert/picture_png.h"
#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"
#include "store/unsaved.h"
#include "ui/pointing_devices.h"
#include "window_drop.h"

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
    Program p = makeProgram(machine);
    fs::path dir = fs::temp_directory_path() / ("korv-window-link-" + std::to_string(::getpid()));
    WindowLink() {
        fs::remove_all(dir);
        fs::create_directories(dir / "B");
        fs::create_directories(dir / "C");
        machine.dos.mapDrive('B', dir / "B");
        machine.dos.mapDrive('C', dir / "C");
        p.msg.fileExt[2] = "PIC";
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

TEST_F(WindowLink, AnOpenClearsTheFlagAndALayerChangeSetsIt) {
    machine.video.bytes[0] = 0xE4;
    noteSavedOrOpened(p, "B:\\OPENED.PIC", false);
    takeReferenceCopy(p);  // the keep that follows the open
    EXPECT_FALSE(p.picture.unsavedChanges);
    EXPECT_EQ(p.picture.pictureSaves, 0);
    EXPECT_EQ(pictureTitleText(pictureTitle(p)), "OPENED.PIC \u2014 KORVANTELIX");
    noteChanged(p);
    EXPECT_TRUE(p.picture.unsavedChanges);
}

TEST_F(WindowLink, APictureWithoutANameGetsOneAtTheFilePrompt) {
    p.start.currentPath = "B:";
    machine.video.bytes[0] = 0xE4;
    takeReferenceCopy(p);
    host.onWait = {{"N", "A", "M", "E", "\r"}};
    std::string error;
    ASSERT_EQ(saveForClose(p, error), CloseSave::saved) << error;
    // The memory image: header, the 16384 bytes, and the 0x1A after them.
    EXPECT_EQ(fileBytes(dir / "B" / "NAME.PIC").size(), 7u + 16384 + 1);
    EXPECT_FALSE(p.picture.unsavedChanges);
    EXPECT_EQ(pictureTitleText(pictureTitle(p)), "NAME.PIC \u2014 KORVANTELIX");
    EXPECT_EQ(pictureSavedMessage(p, dir.string()), "saved B:NAME.PIC (~/B/NAME.PIC)");
}

TEST_F(WindowLink, EscAtThePromptOrAFailedSaveLeavesTheUserWhereTheyWere) {
    p.start.currentPath = "B:";
    machine.video.bytes[0] = 0xE4;
    takeReferenceCopy(p);
    // Somewhere in the middle of something: a prompt's state and the bottom line.
    p.prompt.promptDefault = "12";
    p.status.promptLine = "Radius:";
    machine.video.bytes[0x2000 + 96 * 80] = 0x55;
    const auto videoBefore = machine.video.bytes;
    host.onWait = {{"X", "\x1b"}};
    std::string error;
    EXPECT_EQ(saveForClose(p, error), CloseSave::cancelled);
    EXPECT_EQ(p.prompt.promptDefault, "12");
    EXPECT_EQ(p.status.promptLine, "Radius:");
    EXPECT_TRUE(machine.video.bytes == videoBefore);
    EXPECT_TRUE(p.picture.unsavedChanges);
    EXPECT_TRUE(fs::is_empty(dir / "B"));

    // A picture file that cannot be written (a folder of its name is in the way).
    fs::create_directories(dir / "B" / "STUCK.PIC");
    p.picture.pictureFile = "B:\\STUCK.PIC";
    EXPECT_EQ(saveForClose(p, error), CloseSave::failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(p.status.promptLine, "Radius:");
    EXPECT_TRUE(machine.video.bytes == videoBefore);
    EXPECT_TRUE(p.picture.unsavedChanges);
}

// The pointing mouse end to end: the host's mickeys for a pixel go through the mouse
// driver and the program's own poll (its divisor), and the cursor lands on the pixel.
TEST_F(WindowLink, ThePointerBringsTheCursorToThePixelInBothModes) {
    struct Case {
        int mode, divisor, px, py;
    };
    const Case cases[] = {
        {1, 5, 10, 20},   {1, 5, 319, 191}, {1, 1, 0, 0},   {1, 3, 200, 57},
        {2, 5, 600, 100}, {2, 7, 1, 190},   {2, 1, 320, 0},
    };
    machine.mouse.setInstalled(true);
    for (const Case& c : cases) {
        p.screen.screenMode = c.mode;
        modeValues(p);
        setGraphicsMode(p);
        setUpPointer(p);
        ASSERT_EQ(p.interact.pointerKind, -1);
        p.interact.pointerSpeed = c.divisor;
        p.tools.keyContext = 1;  // the main loop
        p.cursor.cursorX = 150;
        p.cursor.cursorY = 100;
        // Two motions before the program reads: the second counts what the first sent.
        for (int n = 0; n < 2; ++n) {
            const std::optional<CursorAim> aim = cursorAim(p);
            ASSERT_TRUE(aim);
            EXPECT_EQ(aim->pictureWidth, c.mode == 1 ? 320 : 640);
            int dx = 0, dy = 0;
            mickeysToPixel(c.px, c.py, *aim, dx, dy);
            machine.mouseMoved(dx, dy);
        }
        pollPointer(p);
        EXPECT_EQ(p.cursor.cursorX, c.px) << c.mode << " " << c.divisor << " " << c.px;
        EXPECT_EQ(p.cursor.cursorY, static_cast<float>(c.py)) << c.mode << " " << c.divisor;
    }
    // Outside the main loop the cursor does not follow the mouse: nothing to aim at.
    p.tools.keyContext = 2;
    EXPECT_FALSE(cursorAim(p));
}

TEST_F(WindowLink, ADroppedPngComesInThroughTheConverter) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    // A 320 x 200 paletted PNG written by the converter itself is one it reads back.
    std::array<uint8_t, 16384> video{};
    video[0] = 0xE4;
    convert::writePicturePng((outside / "drawing.png").string(), video, convert::paletteOf(1, 0, 1),
                             1);
    EXPECT_EQ(importDropped(outside / "drawing.png", dir / "B", 'B'),
              "drawing.png is B:DRAWING.PIC (F8 o opens it)");
    const auto picture = fileBytes(dir / "B" / "DRAWING.PIC");
    ASSERT_GE(picture.size(), 8u);
    EXPECT_EQ(picture[7], 0xE4);
    EXPECT_EQ(importDropped(outside / "drawing.png", dir / "B", 'B'),
              "drawing.png is B:DRAWING1.PIC (F8 o opens it)");
    std::ofstream(outside / "notes.txt") << "hello";
    EXPECT_EQ(importDropped(outside / "notes.txt", dir / "B", 'B'),
              "notes.txt not imported: not a .PIC or .png file");
}

}  // namespace
}  // namespace korv
