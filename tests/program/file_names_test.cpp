// The name rules, worked out by hand from what each step does.
#include "program/file_names.h"

#include <gtest/gtest.h>

#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::ProgramOnDisk;
namespace fs = std::filesystem;

// A C: drive started in \START with PICS below it, and an A: drive holding SUB. The disk member
// must stay first, because driveA and p are initialised from it.
struct Names : ::testing::Test {
    ProgramOnDisk disk{"names"};
    fs::path driveA = disk.drive / "a";
    Program& p = disk.program;

    Names() {
        fs::create_directories(driveA / "SUB");
        fs::create_directories(disk.drive / "START" / "PICS");
        disk.machine.dos.mapDrive('A', driveA);
        p.start.startDrive = "C:";
        p.start.startDir = "\\START";
        p.msg.fileExt[2] = "PIC";
    }
};

TEST_F(Names, BareNameGetsThePathAndTheKindsExtension) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // search.
    std::ofstream(driveA / "CAT.PIC") << "x";
    // The name ends at the first blank and is put in capitals; prompt 2 then supplies fileExt[2],
    // giving CAT.PIC.
    p.start.fileName = "cat rest";
    p.names.parsedPath = "A:\\";
    p.prompt.promptMsg = 2;
    completeName(p);
    EXPECT_EQ(p.start.fileName, "CAT.PIC");
    EXPECT_EQ(p.names.parsedPath, "A:\\");
    EXPECT_EQ(p.machine.dos.currentDriveLetter(), 'A');
    EXPECT_EQ(p.machine.dos.currentDirectory(0), "");
    EXPECT_EQ(p.names.searchResult, 0);
}

TEST_F(Names, DriveWithoutDirectoryKeepsThatDrivesDirectory) {
    p.machine.dos.selectDrive('A');
    p.machine.dos.changeDirectory("SUB");
    // Back to C:, so that finding A: current afterwards shows that resolveName switched drives.
    p.machine.dos.selectDrive('C');
    p.start.fileName = "A:DOG.PIC";
    resolveName(p);
    EXPECT_EQ(p.start.fileName, "DOG.PIC");
    EXPECT_EQ(p.machine.dos.currentDriveLetter(), 'A');
    EXPECT_EQ(p.machine.dos.currentDirectory(0), "SUB");
    EXPECT_NE(p.names.searchResult, 0);  // no such file: told, not raised
    EXPECT_EQ(p.names.parsedPath, "A:");
}

TEST_F(Names, AtNamesAreRelativeToTheStartDirectory) {
    // The @ stands for startDrive and startDir, so the path becomes C:\START\PICS\.
    p.start.fileName = "@\\PICS\\TREE.PIC";
    resolveName(p);
    EXPECT_EQ(p.start.fileName, "TREE.PIC");
    EXPECT_EQ(p.machine.dos.currentDirectory(2), "START\\PICS");
    EXPECT_EQ(p.names.parsedPath, "C:\\START\\PICS\\");
}

TEST_F(Names, MissingDirectoryIsPathNotFoundAndNotCached) {
    p.start.fileName = "C:\\NOWHERE\\X.PIC";
    try {
        resolveName(p);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 76);
    }
    // A failed directory must not be remembered, or a later call could take it as already current.
    EXPECT_EQ(p.names.knownDir, "");
}

TEST_F(Names, NormalisedPaths) {
    EXPECT_EQ(normalisePath(p, "b"), "B:");
    EXPECT_EQ(normalisePath(p, "c:\\pics"), "C:\\PICS\\");
    EXPECT_EQ(normalisePath(p, "C:\\"), "C:\\");
    EXPECT_EQ(p.names.linkTrail, "");
    // An empty trail stayed empty above; one with text gets =, the current path and a bar
    // appended.
    p.names.linkTrail = "T|";
    p.start.currentPath = "C:\\OLD\\";
    normalisePath(p, "a");
    EXPECT_EQ(p.names.linkTrail, "T|=C:\\OLD\\|");
}

}  // namespace
}  // namespace korv
