#include "machine/machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_host.h"

namespace korv {
namespace {

using testing::FakeHost;
using Calls = std::vector<std::string>;

TEST(Machine, WaitKeyShowsThePictureThenWaitsForAKey) {
    FakeHost host;
    // Both keys of the second batch arrive in one pump, so the second waitKey finds b in the
    // buffer.
    host.onWait = {{}, {"a", "b"}};  // the first wait brings nothing (a flag change, say)
    Machine m(host);
    EXPECT_EQ(m.waitKey(), "a");
    EXPECT_EQ(host.calls, (Calls{"present", "wait", "wait"}));
    host.calls.clear();
    EXPECT_EQ(m.waitKey(), "b");  // already in the buffer: no wait
    EXPECT_EQ(host.calls, (Calls{"present"}));
}

TEST(Machine, PollingWaitRunsThePollBeforeEveryWait) {
    FakeHost host;
    host.onWait = {{}, {"k"}};
    Machine m(host);
    std::vector<std::string> seen;
    auto poll = [&] {
        // Records the host call made just before each poll, which fixes the place of the poll in
        // the loop.
        seen.push_back(host.calls.empty() ? "" : host.calls.back());
        return std::string();
    };
    EXPECT_EQ(m.waitKey(poll), "k");
    EXPECT_EQ(host.calls, (Calls{"present", "wait", "present", "wait"}));
    // The first poll runs before any host call. The third follows the wait that brought k, so the
    // poll runs once more before the key is handed out.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "wait", "wait"}));
}

TEST(Machine, PollingWaitEndsWithThePollsKey) {
    FakeHost host;
    host.onWait = {{}, {}};
    Machine m(host);
    int polls = 0;
    EXPECT_EQ(m.waitKey([&] { return ++polls == 2 ? std::string("\r") : std::string(); }), "\r");
    // The second poll supplies the key, so there is neither a new picture nor a second wait.
    EXPECT_EQ(host.calls, (Calls{"present", "wait"}));
    EXPECT_THROW(m.waitKey([] { return std::string(); }), HostQuit);  // one wait left, then none
}

TEST(Machine, InkeyPollsWithoutWaiting) {
    FakeHost host;
    const std::string up("\0\x48", 2);
    host.onPoll = {{}, {up}};
    Machine m(host);
    EXPECT_EQ(m.inkey(), "");
    EXPECT_EQ(m.inkey(), up);
    EXPECT_EQ(m.inkey(), "");
    for (const std::string& c : host.calls) EXPECT_NE(c, "wait");
}

TEST(Machine, InkeyShowsThePictureOnlyNowAndThen) {
    FakeHost host;
    Machine m(host);
    m.inkey();
    m.inkey();
    host.clock += Machine::pollFrameMillis;
    m.inkey();
    // The clock stands still between the first two calls, so the second shows nothing; a step of
    // exactly pollFrameMillis is enough for the next picture.
    EXPECT_EQ(host.calls, (Calls{"present", "poll", "poll", "present", "poll"}));
}

TEST(Machine, HostEndingTheRunThrowsHostQuit) {
    FakeHost host;
    Machine m(host);
    EXPECT_THROW(m.waitKey(), HostQuit);  // no batch left for a wait
    host.quitOnPoll = true;
    EXPECT_THROW(m.inkey(), HostQuit);
}

TEST(Machine, FullBufferDropsTheKeyAndBeeps) {
    FakeHost host;
    // All sixteen keys come in a single poll, before the program can take one, so the last finds
    // the buffer full.
    host.onPoll = {std::vector<std::string>(16, "x")};
    Machine m(host);
    m.inkey();  // takes one of the 15 kept
    int left = 0;
    while (!m.inkey().empty()) ++left;
    EXPECT_EQ(left, 14);
    // The BIOS beep: a quarter of a second of samples.
    EXPECT_NEAR(static_cast<double>(host.audio.size()), 0.25 * Sound::sampleRate, 2);
}

TEST(Machine, FlagsGoToTheBiosDataByte) {
    FakeHost host;
    Machine m(host);
    m.keyFlagsChanged(0x42);
    EXPECT_EQ(m.video.bios.bytes[0x17], 0x42);
}

TEST(Machine, ClockTextsAndTickCounterFollowTheHost) {
    FakeHost host;
    host.clock = (315'532'800LL + 3600) * 1000;  // 01-01-1980 01:00:00
    Machine m(host);
    EXPECT_EQ(m.timeText(), "01:00:00");
    EXPECT_EQ(m.dateText(), "01-01-1980");
    EXPECT_EQ(m.ticks(), 65543u);  // 3600 x 1193182 / 65536
    const auto& b = m.video.bios.bytes;
    // The counter is stored low byte first, from 0x6C up to 0x6F.
    EXPECT_EQ(b[0x6C] | b[0x6D] << 8 | b[0x6E] << 16 | b[0x6F] << 24, 65543);
    host.clock += 1000;
    m.inkey();  // every pump brings the counter up to date
    // One more second adds about 18.2 ticks: 3601 x 1193182 / 65536 is 65561.6, cut to 65561.
    EXPECT_EQ(b[0x6C] | b[0x6D] << 8 | b[0x6E] << 16, 65561);  // 3601 s
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

TEST(Machine, MouseAndSticksReachTheirDevices) {
    FakeHost host;
    Machine m(host);
    m.mouse.setInstalled(true);
    m.mouseMoved(5, -3);
    m.mouseButtons(1);
    int16_t f = 11, b = 0, cx = 0, dx = 0;  // read motion counters
    m.mouse.mouseCall(f, b, cx, dx);
    EXPECT_EQ(cx, 5);
    EXPECT_EQ(dx, -3);
    f = 3;  // buttons and position
    m.mouse.mouseCall(f, b, cx, dx);
    EXPECT_EQ(b, 1);
    m.stickMoved(2, 200);
    m.triggerChanged(1, true);
    // In BASIC, STICK(0) samples all the coordinates and the other numbers return that sample,
    // hence a call whose result is dropped.
    m.gamePort.stick(0);
    EXPECT_EQ(m.gamePort.stick(2), GamePort::reading(200));
    EXPECT_EQ(m.gamePort.strig(5), -1);  // A2 (button 1) is down now
}

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
    // Binary mode keeps CR, LF and 1Ah as they were written. A file that cannot be opened reads as
    // an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Machine, PrinterServesLpt1AndPrintScreen) {
    // The process id keeps test runs going on at the same time out of each other's file.
    fs::path out = fs::temp_directory_path() / ("korv-lpt-" + std::to_string(::getpid()));
    fs::remove(out);
    FakeHost host;
    Machine m(host);
    m.printer.setOutput(out);
    ASSERT_NE(m.dos.printer(), nullptr);
    // The closing 0 is data: the printer must pass on all three bytes and not stop at a NUL.
    const uint8_t bytes[] = {'A', 0x1B, 0};
    m.dos.printer()->write(bytes);
    m.setMode(0);
    m.video.textChar(0, 0) = 'H';
    m.video.textChar(0, 1) = 'I';
    m.printScreen();
    // LF CR, then 25 rows of 80 characters each followed by LF CR.
    std::string screen = "\n\r" + ("HI" + std::string(78, ' ') + "\n\r");
    // Row 0 is already in the string, so the loop adds the 24 blank rows.
    for (int r = 1; r < 25; ++r) screen += std::string(80, ' ') + "\n\r";
    EXPECT_EQ(fileText(out), std::string("A\x1b\0", 3) + screen);
    EXPECT_EQ(m.printScreenStatus, 0);
    fs::remove(out);
}

TEST(Machine, FilesWriteToTheMappedDrivesAndThePrinter) {
    fs::path root = fs::temp_directory_path() / ("korv-drive-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "C");
    FakeHost host;
    Machine m(host);
    ASSERT_TRUE(m.dos.mapDrive('C', root / "C"));
    m.printer.setOutput(root / "lpt.txt");
    m.files.open(1, "O", "note.txt");
    m.files.print(1, std::string("HI"));
    m.files.printLineEnd(1);
    m.files.close(1);
    m.files.open(2, "O", "LPT1:");
    m.files.print(2, std::string("P"));
    m.files.close(2);
    // The lower-case name lands as NOTE.TXT in the mapped folder. The line end adds CR LF, and the
    // finished file carries a closing 1Ah.
    EXPECT_EQ(fileText(root / "C" / "NOTE.TXT"), "HI\r\n\x1a");
    EXPECT_EQ(fileText(root / "lpt.txt").substr(0, 1), "P");
    fs::remove_all(root);
}

TEST(Machine, NoPrinterChosenTimesOut) {
    FakeHost host;
    Machine m(host);
    const uint8_t bytes[] = {'A'};
    try {
        m.dos.printer()->write(bytes);
        // Reached only if the write returns without throwing.
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::deviceTimeout);
    }
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

// SCREEN clears the picture and puts the graphics cursor back at the centre.
TEST(Machine, SetModeStartsTheServicesAfresh) {
    testing::FakeHost host;
    Machine m(host);
    m.setMode(1);
    m.graphics.pset({10, 10}, 3);
    m.setMode(2);
    // The centre depends on the mode: 640 by 200 gives (320, 100), and 320 by 200 gives (160, 100)
    // below. The pset before each switch moves the cursor away first, so a stale position would
    // show.
    EXPECT_EQ(m.graphics.lastPoint(), (Point{320, 100}));
    EXPECT_EQ(m.video.screen(), 2);
    // ASSERT stops at the first byte left over instead of reporting thousands.
    for (uint8_t b : m.video.bytes) ASSERT_EQ(b, 0);
    m.graphics.pset({5, 5}, 1);
    m.setMode(1);
    EXPECT_EQ(m.graphics.lastPoint(), (Point{160, 100}));
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

// A machine that goes away with files still open: each is closed while the printer and
// the disk are still there, so a file printing to LPT1 ends up on the printer whole and a
// file being saved is saved (the sanitizer build sees no use of a destroyed printer).
TEST(Machine, FilesOpenAtTheEndAreClosedBeforeTheDevicesGo) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("korv-machine-exit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "C");
    {
        testing::FakeHost host;
        Machine m(host);
        ASSERT_TRUE(m.dos.mapDrive('C', dir / "C"));
        m.dos.selectDrive('C');
        m.printer.setOutput(dir / "printer.out");
        m.files.open(1, "O", "LPT1:");
        m.files.print(1, std::string("to the printer"));  // still buffered in file 1
        m.files.open(2, "O", "SAVED.TXT");
        m.files.print(2, std::string("saved"));
    }
    std::ifstream printed(dir / "printer.out", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}), "to the printer");
    std::ifstream saved(dir / "C" / "SAVED.TXT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "saved\x1a");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korv
