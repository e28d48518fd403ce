// The file services against a disk that fails, names that are no files, entries that are
// no regular files, hard links out of the drive and the temporary files of killed saves.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "platform/files/files_fixture.h"

namespace korv::testing {
namespace {

namespace fs = std::filesystem;

// A failure injected at one host call of a save.
struct Fault {
    HostOp op;
    int errnoValue;
    int error;  // the run-time error it raises
};

// Every call a save makes, each with an I/O error and a full disk: an I/O error reads as a
// device I/O error on the writing calls, and as the same outside them (create, rename),
// where the host gives no kind; a full disk is disk full wherever it happens.
const Fault faults[] = {
    {HostOp::create, EIO, 57},    {HostOp::create, ENOSPC, 61}, {HostOp::write, EIO, 57},
    {HostOp::write, ENOSPC, 61},  {HostOp::sync, EIO, 57},      {HostOp::sync, ENOSPC, 61},
    {HostOp::close, EIO, 57},     {HostOp::close, ENOSPC, 61},  {HostOp::rename, EIO, 57},
    {HostOp::rename, ENOSPC, 61},
};

std::string opName(HostOp op) {
    static const char* const names[] = {"open",  "create", "read",   "write",   "sync",
                                        "close", "rename", "remove", "makeDir", "removeDir"};
    return names[static_cast<int>(op)];
}

TEST_F(FilesTest, EveryWriterKeepsTheOldFileAtEveryFailingCall) {
    // The writers of the file services: a sequential save, an append, a memory image, and a
    // random file whose record goes into a copy (the file has a second link).
    struct Writer {
        const char* what;
        std::function<void(Files&)> run;
    } writers[] = {
        {"output",
         [](Files& f) {
             f.open(1, "O", "DATA.TXT");
             f.print(1, std::string(9000, 'n'));
             f.close(1);
         }},
        {"append",
         [](Files& f) {
             f.open(1, "A", "DATA.TXT");
             f.print(1, std::string("more"));
             f.close(1);
         }},
        {"memory image",
         [](Files& f) {
             const std::vector<uint8_t> block(16384, 0x55);
             f.bsave("DATA.TXT", 0xB800, 0, block);
         }},
        {"random",
         [this](Files& f) {
             fs::create_hard_link(tree / "DATA.TXT", tree / "OTHER");
             f.open(1, "R", "DATA.TXT", 4);
             std::fill(f.recordBuffer(1).begin(), f.recordBuffer(1).end(), 'R');
             f.putRecord(1, 1);
             f.close(1);
         }},
    };
    for (const Writer& w : writers) {
        for (const Fault& fault : faults) {
            // A fault at a call the writer never makes is not a case (a random file with a
            // link is closed with writeBack: no sync).
            if (std::string(w.what) == "random" && fault.op == HostOp::sync) continue;
            SCOPED_TRACE(std::string(w.what) + " " + opName(fault.op) + " " +
                         std::to_string(fault.errnoValue));
            fs::remove(tree / "OTHER");
            tree.file("DATA.TXT", "old contents");
            dos.io().failNext(fault.op, fault.errnoValue);
            const int error = errorOf([&] { w.run(files); });
            EXPECT_EQ(error, fault.error);
            files.closeAll();
            EXPECT_EQ(tree.read("DATA.TXT"), "old contents");
            for (const std::string& n : tree.names())
                EXPECT_TRUE(n == "DATA.TXT" || n == "OTHER") << n;
            dos.io().setFaultHook(nullptr);
        }
    }
}

TEST_F(FilesTest, ADirectoryNameIsABadFileNameAndNothingIsWritten) {
    tree.dir("B");
    ASSERT_TRUE(dos.mapDrive('B', tree / "B"));
    tree.dir("SUB");
    const fs::path cwd = fs::current_path();
    const std::vector<std::string> before = [&] {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(cwd)) n.push_back(e.path().filename());
        return n;
    }();
    const char* const names[] = {"..",      ".",      "B:.",    "C:..", "\\..", "\\.",
                                 "SUB\\..", "SUB\\.", "B:\\..", "\\",   "C:",   "SUB\\"};
    const std::vector<uint8_t> block(100, 1);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { files.open(1, "O", name); }), 64);
        EXPECT_EQ(errorOf([&] { files.open(1, "A", name); }), 64);
        EXPECT_EQ(errorOf([&] { files.open(1, "R", name); }), 64);
        EXPECT_EQ(errorOf([&] { files.bsave(name, 0, 0, block); }), 64);
        EXPECT_NE(files.memoryImageSave(name, 0, 0, block), 0);
        EXPECT_FALSE(files.isOpen(1));
    }
    EXPECT_EQ(tree.names(), (std::vector<std::string>{"B", "SUB"}));
    EXPECT_TRUE(tree.names("B").empty());
    EXPECT_TRUE(tree.names("SUB").empty());
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(cwd)) after.push_back(e.path().filename());
    EXPECT_EQ(after, before);
    // As a directory, ".." still goes up.
    dos.changeDirectory("SUB");
    dos.changeDirectory("..");
    EXPECT_EQ(dos.currentDirectory(2), "");
}

TEST(AtomicFile, NothingIsCreatedForAPathOutsideTheRootsOrWithoutAName) {
    TempTree tree;
    tree.dir("drive");
    tree.dir("elsewhere");
    HostIo io;
    io.addRoot(fs::canonical(tree / "drive"));
    const std::vector<fs::path> refused = {"",
                                           "relative.txt",
                                           tree / "elsewhere" / "X",
                                           tree / "drive" / "..",
                                           tree / "drive" / ".",
                                           tree / "drive" / "missing" / "X",
                                           tree / "drive" / ".." / "elsewhere" / "X"};
    const std::vector<uint8_t> bytes{1, 2, 3};
    for (const fs::path& p : refused) {
        SCOPED_TRACE(p.string());
        try {
            replaceFile(io, p, bytes);
            ADD_FAILURE() << "written";
        } catch (const HostError& e) {
            EXPECT_EQ(e.errnoValue, EINVAL);
            EXPECT_EQ(e.op, HostOp::create);
        }
    }
    EXPECT_TRUE(tree.names("drive").empty());
    EXPECT_TRUE(tree.names("elsewhere").empty());
    replaceFile(io, tree / "drive" / "X", bytes);
    EXPECT_EQ(tree.read("drive/X"), "\x01\x02\x03");
    EXPECT_EQ(tree.names("drive"), std::vector<std::string>{"X"});
}

// Runs `f` and fails when it takes longer than a second (an open that waits on a FIFO).
template <class F>
void atOnce(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
}

TEST_F(FilesTest, OnlyRegularFilesAreOpened) {
    ASSERT_EQ(::mkfifo((tree / "PIPE.PIC").c_str(), 0644), 0);
    tree.dir("DIR.PIC");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (tree / "SOCK.PIC").string();
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::vector<std::string> names = {"PIPE.PIC", "SOCK.PIC"};
    // A device node can be made only with the right to: as root the test plants one too.
    if (::mknod((tree / "DEV.PIC").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        names.push_back("DEV.PIC");
    std::vector<uint8_t> into(100);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        atOnce([&] { EXPECT_EQ(errorOf([&] { files.open(1, "I", name); }), 75); });
        atOnce([&] { EXPECT_EQ(errorOf([&] { files.open(1, "R", name); }), 75); });
        atOnce([&] { EXPECT_EQ(errorOf([&] { files.bload(name, into); }), 75); });
        atOnce([&] { EXPECT_NE(files.memoryImageLoad(name, into), 0); });
        EXPECT_FALSE(files.isOpen(1));
    }
    // A folder stays what it was: not found as a file to read.
    EXPECT_EQ(errorOf([&] { files.open(1, "I", "DIR.PIC"); }), 53);
    // The readers below the file services refuse the same way.
    atOnce([&] {
        try {
            dos.io().readAll(tree / "PIPE.PIC");
            ADD_FAILURE() << "read a FIFO";
        } catch (const HostError& e) {
            EXPECT_EQ(e.errnoValue, ENOTSUP);
        }
    });
    ::close(sock);
}

TEST_F(FilesTest, ARandomFileIsWrittenAsACopyThatNeverReachesItsOtherLinks) {
    TempTree outside;
    outside.file("SHARED.FNT", "AAAABBBB");
    fs::create_hard_link(outside / "SHARED.FNT", tree / "FONT.FNT");
    files.open(1, "R", "FONT.FNT", 4);
    files.getRecord(1, 2);
    EXPECT_EQ(text(files.recordBuffer(1)), "BBBB");  // read in place
    std::fill(files.recordBuffer(1).begin(), files.recordBuffer(1).end(), 'C');
    files.putRecord(1, 2);
    files.getRecord(1, 2);
    EXPECT_EQ(text(files.recordBuffer(1)), "CCCC");  // the copy reads what was written
    files.close(1);
    EXPECT_EQ(tree.read("FONT.FNT"), "AAAACCCC");
    EXPECT_EQ(outside.read("SHARED.FNT"), "AAAABBBB");
    EXPECT_EQ(fs::hard_link_count(tree / "FONT.FNT"), 1u);
    files.open(1, "R", "FONT.FNT", 4);
    std::fill(files.recordBuffer(1).begin(), files.recordBuffer(1).end(), 'D');
    files.putRecord(1, 1);
    files.close(1);
    EXPECT_EQ(tree.read("FONT.FNT"), "DDDDCCCC");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"FONT.FNT"});
}

TEST_F(FilesTest, AFailingCloseOfARandomFileIsReportedAndKeepsTheOldFile) {
    tree.file("POS.DOC", "12345678");
    files.open(1, "R", "POS.DOC", 4);
    files.putRecord(1, 1);
    dos.io().failNext(HostOp::close, EIO);
    EXPECT_EQ(errorOf([&] { files.close(1); }), 57);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(tree.read("POS.DOC"), "12345678");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"POS.DOC"});
}

TEST(SaveTemporaries, OnlyTheFilesOfKilledSavesAreRemoved) {
    TempTree tree;
    tree.file(".korv-save-AbCdEf", "left by a kill");
    tree.file(".korv-save-GhIjKl", "a save still running");
    tree.file(".korv-save-notmine", "a user's file");  // not the temporary pattern
    tree.file("korv-save-MnOpQr", "a user's file");    // no dot
    tree.dir(".korv-save-StUvWx");                     // a folder of that name
    const int running = ::open((tree / ".korv-save-GhIjKl").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    ErrorContext errors;
    Dos dos(errors);
    ASSERT_TRUE(dos.mapDrive('C', tree.root()));  // a start clears the drive's folder
    EXPECT_EQ(tree.names(), (std::vector<std::string>{".korv-save-GhIjKl", ".korv-save-StUvWx",
                                                      ".korv-save-notmine", "korv-save-MnOpQr"}));
    ::close(running);
    // The next write into a folder clears it too.
    tree.dir("SUB");
    tree.file("SUB/.korv-save-123456", "left by a kill");
    Files files(dos, errors);
    dos.selectDrive('C');
    files.open(1, "O", "SUB\\NEW.TXT");
    files.close(1);
    EXPECT_EQ(tree.names("SUB"), std::vector<std::string>{"NEW.TXT"});
}

}  // namespace
}  // namespace korv::testing
