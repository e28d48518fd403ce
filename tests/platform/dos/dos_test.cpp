/*
 * Checks how DOS names, directories and searches map onto host folders, using a Dos set up over a
 * scratch tree. The drive tests hand it DOS-style names and compare the host path, return code or
 * run-time error that comes back, and look at the tree where a call changes it. Current drive,
 * current directory of each drive and the entry last found are state kept in that Dos, so the
 * order of calls within a test matters. The last two tests need no drive: one compares the
 * mappings from errno to BASIC and DOS error numbers, the other makes a save fail halfway.
 */
#include "dos/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "dos/dos_errors.h"
#include "platform/dos/temp_tree.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

class DosTest : public ::testing::Test {
  protected:
    // The folder "outside" is a sibling of both drive folders and is mapped to no drive, so a test
    // can tell when a name or a link leads out of C:. Drive A is mapped with a small letter to
    // show that either case is taken.
    void SetUp() override {
        tree.dir("c/pics/old");
        tree.dir("a");
        tree.dir("outside");
        tree.file("outside/secret.txt", "secret");
        tree.file("c/cat.pic", "12345");
        tree.file("c/pics/Dog.Pic", "xy");
        ASSERT_TRUE(dos.mapDrive('C', tree / "c"));
        ASSERT_TRUE(dos.mapDrive('a', tree / "a"));
        dos.selectDrive('C');
    }
    // Turns a raised RuntimeError into its number so that a test can compare it; 0 means nothing
    // was raised. Other exception types pass through and fail the test.
    int errorOf(std::function<void()> f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.code;
        }
        return 0;
    }

    // The order of these members matters: the tree must exist before SetUp maps drives on it, and
    // dos is built from errors, so errors has to be declared first.
    TempTree tree;
    ErrorContext errors;
    Dos dos{errors};
};

// An existing file is reported in the host's own spelling, Dog.Pic, whereas a name still to be
// created comes back in capitals under the folder's real path.
TEST_F(DosTest, ResolvesCaseInsensitivelyAndNewNamesUpperCase) {
    auto r = dos.resolve("pics\\dog.pic", NameUse::file);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.hostPath, fs::canonical(tree / "c/pics/Dog.Pic"));
    auto n = dos.resolve("pics\\new.pic", NameUse::file);
    EXPECT_FALSE(n.exists);
    EXPECT_EQ(n.hostPath.filename(), "NEW.PIC");
    EXPECT_EQ(n.hostPath.parent_path(), fs::canonical(tree / "c/pics"));
}

TEST_F(DosTest, DotDotStopsAtTheRoot) {
    auto r = dos.resolve("..\\..\\..\\cat.pic", NameUse::file);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.hostPath, fs::canonical(tree / "c/cat.pic"));
    // From PICS\OLD a single ".." reaches PICS, where Dog.Pic is; a leading backslash starts at
    // the root whatever the current directory is.
    dos.changeDirectory("pics\\old");
    EXPECT_EQ(dos.resolve("..\\dog.pic", NameUse::file).hostPath.filename(), "Dog.Pic");
    EXPECT_EQ(dos.resolve("\\cat.pic", NameUse::file).hostPath.filename(), "cat.pic");
}

// The code tells what is wrong: 64 for a malformed name, 76 for a drive or directory part that is
// not there, 68 for a device that cannot be used. So Q:, a letter without a mapping, gives 76 but
// 1:, which is no drive letter, gives 64, and cat.pic\x.pic gives 76 because a file stands where a
// directory is needed.
TEST_F(DosTest, NamesThatCannotBeResolved) {
    struct Case {
        std::string name;
        int code;
    } cases[] = {
        {"/etc/passwd", 64},
        {(tree / "outside/secret.txt").string(), 64},
        {"nosuch\\x.pic", 76},
        {"cat.pic\\x.pic", 76},
        {"Q:x.pic", 76},
        {"1:x.pic", 64},
        {"a.b.c", 64},
        {std::string("a\x01.pic"), 64},
        {"*.pic", 64},
        {"", 64},
        {"pics\\", 64},
        {"COM1:", 68},
        {"CON", 68},
        {"nul.txt", 68},
        {"CON\\x", 76},
        {"SCRN:", 64},
        {"pics\\\\dog.pic", 76},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { dos.resolve(c.name, NameUse::file); }), c.code) << c.name;
}

// Unlike COM1: and CON above, LPT1 resolves without an error and sets the printer flag, whatever
// its letter case and even with a colon, an extension or a drive in front.
TEST_F(DosTest, PrinterNames) {
    for (const char* n : {"LPT1:", "lpt1", "LPT1.TXT", "C:LPT1"})
        EXPECT_TRUE(dos.resolve(n, NameUse::file).printer) << n;
}

TEST_F(DosTest, SymbolicLinksStayInsideTheDrive) {
    fs::create_symlink(tree / "outside/secret.txt", tree / "c/LEAK.TXT");
    fs::create_directory_symlink(tree / "outside", tree / "c/OUT");
    fs::create_symlink(tree / "c/cat.pic", tree / "c/ALIAS.PIC");
    EXPECT_EQ(errorOf([&] { dos.resolve("leak.txt", NameUse::file); }), 64);
    EXPECT_EQ(errorOf([&] { dos.resolve("out\\secret.txt", NameUse::file); }), 76);
    EXPECT_EQ(dos.changeDirectoryService("OUT"), 1);
    EXPECT_TRUE(dos.resolve("alias.pic", NameUse::file).exists);
    // Links out of the drive are not listed either.
    auto hits = dos.search(dos.resolve("*.*", NameUse::pattern), attr::directory);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ALIAS.PIC", "CAT.PIC", "PICS"}));
}

// The service form returns the length of the path and puts a NUL behind it in the buffer: 0 at the
// root, 8 for PICS\OLD. Drives are numbered from 0 for A, so C is 2.
TEST_F(DosTest, CurrentDirectoryPerDrive) {
    std::string buf(64, ' ');
    EXPECT_EQ(dos.currentDirectoryService(buf), 0);
    EXPECT_EQ(buf[0], '\0');
    tree.dir("a/work");
    // A change on another drive leaves the current drive alone.
    EXPECT_EQ(dos.changeDirectoryService(std::string("A:\\WORK\0junk", 12)), 0);
    EXPECT_EQ(dos.currentDriveLetter(), 'C');
    EXPECT_EQ(dos.currentDirectory(0), "WORK");
    EXPECT_EQ(dos.changeDirectoryService("pics\\old"), 0);
    EXPECT_EQ(dos.currentDirectoryService(buf), 8);
    EXPECT_EQ(buf.substr(0, 9), std::string("PICS\\OLD\0", 9));
    // The same missing directory is a return value of 1 from the service but error 76 from
    // changeDirectory. Neither failure moves the current directory, as the check for PICS\OLD
    // below shows.
    EXPECT_EQ(dos.changeDirectoryService("nosuch"), 1);
    EXPECT_EQ(errorOf([&] { dos.changeDirectory("nosuch"); }), 76);
    EXPECT_EQ(errorOf([&] { dos.changeDirectory("\\cat.pic"); }), 76);
    EXPECT_EQ(dos.currentDirectory(2), "PICS\\OLD");
    dos.selectDrive('a');
    EXPECT_EQ(dos.currentDriveLetter(), 'A');
    EXPECT_EQ(dos.currentDirectoryService(buf), 4);
    dos.selectDrive('Q');  // not mapped: stays
    EXPECT_EQ(dos.currentDriveLetter(), 'A');
    EXPECT_EQ(dos.changeDirectoryService("C:\\"), 0);
    EXPECT_EQ(dos.currentDirectory(2), "");
}

// An existing name gives 75 on creation and a missing parent gives 76. Removal refuses a directory
// with entries and also the current one, so the test has to step up with ".." before it can remove
// NEW.
TEST_F(DosTest, MakeAndRemoveDirectories) {
    dos.makeDirectory("new");
    EXPECT_TRUE(fs::is_directory(tree / "c/NEW"));
    EXPECT_EQ(errorOf([&] { dos.makeDirectory("NEW"); }), 75);
    EXPECT_EQ(errorOf([&] { dos.makeDirectory("nosuch\\x"); }), 76);
    EXPECT_EQ(errorOf([&] { dos.removeDirectory("pics"); }), 75);  // not empty
    EXPECT_EQ(errorOf([&] { dos.removeDirectory("nosuch"); }), 76);
    dos.changeDirectory("new");
    EXPECT_EQ(errorOf([&] { dos.removeDirectory("\\new"); }), 75);  // current
    dos.changeDirectory("..");
    dos.removeDirectory("new");
    EXPECT_FALSE(fs::exists(tree / "c/NEW"));
}

// Sets a folder's modification time to `t` (what a change in the same tick of the file
// system's clock would leave it at).
void setFolderTime(const fs::path& dir, std::time_t t) {
    // The two entries are access and modification time, both in whole seconds. A failed ASSERT
    // here leaves just this helper; the calling test carries on.
    timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

TEST_F(DosTest, OtherSpellingsFollowChangesBehindTheProgramsBack) {
    const fs::path c = tree / "c";
    // A time well in the past keeps the folder from counting as just changed, the case the next
    // test covers.
    const std::time_t past = std::time(nullptr) - 100;
    setFolderTime(c, past);
    EXPECT_TRUE(dos.resolve("CAT.PIC", NameUse::file).exists);  // the host spells it cat.pic
    EXPECT_FALSE(dos.resolve("NEW.PIC", NameUse::file).exists);
    // Made by another program: the folder's time moves, the new spelling is found.
    tree.file("c/new.pic", "n");
    auto made = dos.resolve("NEW.PIC", NameUse::file);
    EXPECT_TRUE(made.exists);
    EXPECT_EQ(made.hostPath.filename(), "new.pic");
    // Renamed away with the folder's time put back as it was: the name is gone all the same.
    setFolderTime(c, past);
    // Looks the name up once more while the folder carries the old time. The rename is then
    // followed by the same time, so the time alone cannot give the change away.
    EXPECT_TRUE(dos.resolve("CAT.PIC", NameUse::file).exists);
    fs::rename(c / "cat.pic", c / "mouse.pic");
    setFolderTime(c, past);
    EXPECT_FALSE(dos.resolve("CAT.PIC", NameUse::file).exists);
    EXPECT_TRUE(dos.resolve("MOUSE.PIC", NameUse::file).exists);
}

TEST_F(DosTest, AFolderChangedThisSecondIsReadAgainAtEveryLookUp) {
    // A change in the same tick as the last one leaves the folder's time as it was, so a
    // folder that has just changed is never taken as known.
    const fs::path c = tree / "c";
    // Read once and used before and after the new file is made, so the folder shows the same time
    // at both look-ups although its contents differ.
    const std::time_t now = std::time(nullptr);
    setFolderTime(c, now);
    EXPECT_FALSE(dos.resolve("LATE.PIC", NameUse::file).exists);
    tree.file("c/late.pic", "l");
    setFolderTime(c, now);
    EXPECT_TRUE(dos.resolve("LATE.PIC", NameUse::file).exists);
}

TEST_F(DosTest, FindFirstAndNext) {
    tree.file("c/pics/b.pic", "123");
    tree.file("c/pics/a.txt", "");
    tree.file("c/pics/long_name_file.pic", "");
    std::tm tm{};
    // Local time, with mktime left to decide on daylight saving. DOS counts years from 1980 and
    // seconds in steps of two, so 1994 is packed as 14 and 31 seconds as 15.
    tm.tm_year = 1994 - 1900, tm.tm_mon = 6, tm.tm_mday = 15, tm.tm_hour = 13, tm.tm_min = 45;
    tm.tm_sec = 31, tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (tree / "c/pics/b.pic").c_str(), times, 0), 0);
    ::chmod((tree / "c/pics/b.pic").c_str(), 0444);

    // The pattern ends at its NUL. B.PIC and DOG.PIC match; long_name_file.pic does not fit the
    // 8.3 form and is left out, so the third step gives 18.
    ASSERT_EQ(dos.findFirst(std::string("pics\\*.pic\0", 11), 0), 0);
    EXPECT_EQ(dos.found().name, "B.PIC");
    EXPECT_EQ(dos.found().size, 3u);
    EXPECT_EQ(dos.found().attribute, attr::archive | attr::readOnly);
    EXPECT_EQ(dos.found().date, (14 << 9) | (7 << 5) | 15);
    EXPECT_EQ(dos.found().time, (13 << 11) | (45 << 5) | 15);
    ASSERT_EQ(dos.findNext(), 0);
    EXPECT_EQ(dos.found().name, "DOG.PIC");
    EXPECT_EQ(dos.findNext(), 18);

    // The name is copied without a NUL or padding and its length returned. Eleven bytes are
    // refused although DOG.PIC would fit: the buffer must hold the longest 8.3 name, 8 + 1 + 3 =
    // 12.
    std::string buf(12, '*');
    EXPECT_EQ(dos.foundName(buf), 7);
    EXPECT_EQ(buf, "DOG.PIC*****");
    std::string shortBuf(11, ' ');
    EXPECT_EQ(dos.foundName(shortBuf), -1);

    // Directories, "." and ".." only when asked for.
    std::vector<std::string> names;
    for (int r = dos.findFirst("pics\\*.*", attr::directory); r == 0; r = dos.findNext())
        names.push_back(dos.found().name + (dos.found().attribute & attr::directory ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"./", "../", "A.TXT", "B.PIC", "DOG.PIC", "OLD/"}));

    // Failure codes of the search: 2 when nothing matches, 3 when the directory is missing, -1 for
    // an empty name.
    EXPECT_EQ(dos.findFirst("pics\\*.zzz", 0), 2);
    EXPECT_EQ(dos.findFirst("nosuch\\*.*", 0), 3);
    EXPECT_EQ(dos.findFirst("", 0), -1);
    EXPECT_EQ(dos.findFirst("cat.pic", 0), 0);
    EXPECT_EQ(dos.found().size, 5u);
    EXPECT_EQ(dos.findFirst("pics\\*.*", attr::volumeLabel), 2);
}

TEST_F(DosTest, FindFirstOfOneNameAsTheDirectoryListingHasIt) {
    tree.file("c/one/lower.pic", "12");
    tree.file("c/one/UPPER.TXT", "1234");
    tree.file("c/one/sub/x.txt", "");
    struct Case {
        const char* pattern;
        int attribute;
        int result;
        const char* name;
    } cases[] = {
        {"one\\lower.pic", 0, 0, "LOWER.PIC"},  // a lower-case host spelling
        {"one\\upper.txt", 0, 0, "UPPER.TXT"},
        {"one\\sub", 0, 2, ""},  // a directory only when asked for
        {"one\\sub", attr::directory, 0, "SUB"},
        {"one\\none.pic", 0, 2, ""},
        {"one\\none.pic", attr::volumeLabel, 2, ""},
    };
    // Each name found alone must be the only match, and must also turn up in the listing of its
    // directory. The listing loop ends with a failed ASSERT if the name never comes.
    for (const auto& c : cases) {
        ASSERT_EQ(dos.findFirst(c.pattern, c.attribute), c.result) << c.pattern;
        if (c.result == 0) {
            EXPECT_EQ(dos.found().name, c.name) << c.pattern;
            EXPECT_EQ(dos.findNext(), 18) << c.pattern;
            // The same entry as the listing of the directory reports.
            ASSERT_EQ(dos.findFirst(std::string("one\\*.*"), c.attribute), 0);
            while (dos.found().name != c.name) ASSERT_EQ(dos.findNext(), 0) << c.name;
        }
    }
    // Searched anew because the listing above has replaced the entry last found.
    ASSERT_EQ(dos.findFirst("one\\lower.pic", 0), 0);
    EXPECT_EQ(dos.found().size, 2u);
    EXPECT_EQ(dos.found().attribute, attr::archive);
}

// The kind of call matters for EIO: reading gives 72 and 30, writing 57 and 29.
TEST(DosErrors, ErrnoMapping) {
    struct Case {
        int e;
        IoKind kind;
        int basic;
        int dos;
    } cases[] = {
        {ENOENT, IoKind::other, 53, 2},  {ENOTDIR, IoKind::other, 76, 3},
        {EACCES, IoKind::write, 70, 5},  {EROFS, IoKind::write, 70, 5},
        {ENOSPC, IoKind::write, 61, 5},  {EMFILE, IoKind::other, 67, 4},
        {EIO, IoKind::read, 72, 30},     {EIO, IoKind::write, 57, 29},
        {EEXIST, IoKind::other, 58, 80},
    };
    for (auto c : cases) {
        EXPECT_EQ(basicErrorFor(c.e, c.kind), c.basic) << c.e;
        EXPECT_EQ(dosErrorFor(c.e, c.kind), c.dos) << c.e;
    }
}

TEST(AtomicFile, FailedSaveKeepsTheOldFile) {
    TempTree tree;
    tree.file("PIC.PIC", "old contents");
    HostIo io;
    {
        AtomicFile f(io, tree / "PIC.PIC", {});
        const uint8_t part[] = {'n', 'e', 'w'};
        f.write(part);
        // Armed after the first part has been written, so the save breaks off with new data
        // already handed over. The inner block then ends without a commit, and the checks after it
        // see what the destructor leaves: the old contents and no temporary file.
        io.failNext(HostOp::write, ENOSPC);
        try {
            f.write(part);
            FAIL();
        } catch (const HostError& e) {
            EXPECT_EQ(e.errnoValue, ENOSPC);
        }
    }
    EXPECT_EQ(tree.read("PIC.PIC"), "old contents");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"PIC.PIC"});
    {
        // The injected fault was used up by one call, so the same HostIo now saves normally;
        // commit puts the new contents under the old name.
        AtomicFile f(io, tree / "PIC.PIC", {});
        const uint8_t part[] = {'n', 'e', 'w'};
        f.write(part);
        f.commit();
    }
    EXPECT_EQ(tree.read("PIC.PIC"), "new");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"PIC.PIC"});
}

}  // namespace
}  // namespace korv
