// Seeding the home's drives: whole or nothing, again where an earlier seeding was cut
// short, never over a file the user edited; a full disk is named as such.
#include "home.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korv {
namespace {

namespace fs = std::filesystem;

struct Home : ::testing::Test {
    fs::path root, data, home;
    Home() {
        root = fs::temp_directory_path() /
               ("korv-home-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        data = root / "data";
        home = root / "home";
        fs::create_directories(data);
        fs::create_directories(home);
        write(data / "MSG.TXT", std::string(5000, 'm'));
        write(data / "HELP.HLP", std::string(9000, 'h'));
        write(data / "make.py", "source");
    }
    ~Home() override { fs::remove_all(root); }
    static void write(const fs::path& p, const std::string& s) {
        std::ofstream(p, std::ios::binary) << s;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void seed(const SeedWriter& w = nullptr) {
        if (w) {
            seedDrive('C', home / "C", data, home, w);
        } else {
            seedDrive('C', home / "C", data, home);
        }
    }
};

// A disk that takes `room` bytes in all, then reports ENOSPC.
SeedWriter diskWithRoom(size_t room) {
    auto left = std::make_shared<size_t>(room);
    return [left](int fd, const void* b, size_t n) -> long {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t take = std::min(n, *left);
        *left -= take;
        return static_cast<long>(::write(fd, b, take));
    };
}

TEST_F(Home, FullDiskLeavesNoHalfFileAndSaysWhy) {
    try {
        seed(diskWithRoom(6000));  // room for the message file, not the help file
        FAIL() << "the seeding went through";
    } catch (const fs::filesystem_error& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
            << e.what();
    }
    // Each file is there whole or not at all; no temporary file stays behind.
    ASSERT_TRUE(fs::is_directory(home / "C"));
    for (const auto& e : fs::directory_iterator(home / "C")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "MSG.TXT" || name == "HELP.HLP") << name;
        EXPECT_EQ(read(e.path()), read(data / name)) << name;
    }
    // The next start, with room, seeds what is missing.
    seed();
    EXPECT_EQ(read(home / "C/HELP.HLP"), read(data / "HELP.HLP"));
    EXPECT_EQ(read(home / "C/MSG.TXT"), read(data / "MSG.TXT"));
    EXPECT_FALSE(fs::exists(home / "C/make.py"));
}

TEST_F(Home, CutShortOrMissingFilesAreSeededAgainEditedOnesKept) {
    seed();
    write(home / "C/MSG.TXT", "edited by the user");
    fs::remove(home / "C/HELP.HLP");
    seed();
    EXPECT_EQ(read(home / "C/MSG.TXT"), "edited by the user");
    EXPECT_EQ(read(home / "C/HELP.HLP"), read(data / "HELP.HLP"));

    // A home an older seeding left broken (no record): an empty or cut-short copy is seeded
    // again; a file of the user's own is not.
    fs::remove(home / "seeded.lst");
    write(home / "C/MSG.TXT", "");
    write(home / "C/HELP.HLP", std::string(100, 'h'));
    seed();
    EXPECT_EQ(read(home / "C/MSG.TXT"), read(data / "MSG.TXT"));
    EXPECT_EQ(read(home / "C/HELP.HLP"), read(data / "HELP.HLP"));
    fs::remove(home / "seeded.lst");
    write(home / "C/MSG.TXT", "mine");
    fs::remove(home / "C/HELP.HLP");
    seed();
    EXPECT_EQ(read(home / "C/MSG.TXT"), "mine");
    EXPECT_FALSE(fs::exists(home / "C/HELP.HLP")) << "a folder not made here keeps what it lacks";
}

TEST_F(Home, ANewerShippedFileReplacesAnUneditedSeededOne) {
    seed();
    write(data / "MSG.TXT", std::string(5100, 'n'));
    seed();
    EXPECT_EQ(read(home / "C/MSG.TXT"), read(data / "MSG.TXT"));
    write(home / "C/MSG.TXT", "edited");
    write(data / "MSG.TXT", std::string(5200, 'o'));
    seed();
    EXPECT_EQ(read(home / "C/MSG.TXT"), "edited");
}

// --reseed: a file the user never edited comes back at once, an edited one (a picture
// saved over the message file) only when the question is answered yes, its copy kept in
// replaced/; a drive that --drive maps elsewhere is not the home's and is left alone.
TEST_F(Home, ReseedPutsTheShippedFilesBackAndKeepsWhatItReplaces) {
    seed();
    write(home / "C" / "HELP.HLP", std::string(9000, 'h').substr(0, 100));  // cut short
    write(home / "C" / "MSG.TXT", "a picture saved over the message file");
    std::vector<std::string> asked;
    auto said = reseedHome(home, {}, data, [&](const std::string& q) {
        asked.push_back(q);
        return false;
    });
    EXPECT_EQ(read(home / "C" / "HELP.HLP"), std::string(9000, 'h'));
    EXPECT_EQ(read(home / "C" / "MSG.TXT"), "a picture saved over the message file");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("C:MSG.TXT"), std::string::npos);
    EXPECT_EQ(said, (std::vector<std::string>{"C:HELP.HLP: restored", "C:MSG.TXT: kept as it is"}));

    said = reseedHome(home, {}, data, [](const std::string&) { return true; });
    EXPECT_EQ(read(home / "C" / "MSG.TXT"), std::string(5000, 'm'));
    EXPECT_EQ(read(home / "replaced" / "C" / "MSG.TXT"), "a picture saved over the message file");
    ASSERT_EQ(said.size(), 1u);
    // Once restored the file counts as seeded: a later seeding renews it again.
    said = reseedHome(home, {}, data, [](const std::string&) { return true; });
    EXPECT_TRUE(said.empty());

    const fs::path elsewhere = root / "mine";
    fs::create_directories(elsewhere);
    write(elsewhere / "MSG.TXT", "mine");
    said = reseedHome(home, {{'C', elsewhere.string()}}, data,
                      [](const std::string&) { return true; });
    EXPECT_EQ(read(elsewhere / "MSG.TXT"), "mine");
    EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

// Where a new home puts B:, the drive the pictures are saved on, as the desktop's
// settings say; an existing home, --home and --drive keep theirs.
struct PictureDriveCase {
    const char* name;
    const char* picturesVar;   // XDG_PICTURES_DIR, "" unset; "@" is the user's home,
                               // "%" at the start stands for the test's own folder
    const char* userDirsLine;  // a line of ~/.config/user-dirs.dirs, "" none
    bool picturesFolder;       // ~/Pictures is there
    bool oldHome;              // the home has its C already
    bool homeGiven;            // --home
    const char* expected;      // under the user's home; "HOME/B" is the program's home
};

// The variables the tests change, put back as they were.
struct SavedEnvironment {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    SavedEnvironment() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (const auto& [name, v] : saved) {
            if (v) {
                ::setenv(name.c_str(), v->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
};

class PictureDrive : public ::testing::TestWithParam<PictureDriveCase> {
    SavedEnvironment environment;
};

TEST_P(PictureDrive, IsWhereTheDesktopKeepsPictures) {
    const PictureDriveCase& c = GetParam();
    const fs::path root =
        fs::temp_directory_path() / ("korv-pictures-" + std::to_string(::getpid()) + "-" + c.name);
    fs::remove_all(root);
    const fs::path user = root / "user", home = user / ".local/share/korvantelix",
                   data = root / "data";
    fs::create_directories(data);
    fs::create_directories(user / ".config");
    if (c.picturesFolder) fs::create_directories(user / "Pictures");
    if (c.oldHome) fs::create_directories(home / "C");
    if (*c.userDirsLine)
        std::ofstream(user / ".config/user-dirs.dirs") << "# made by hand\n"
                                                       << c.userDirsLine << "\n";
    // "%" keeps a case's folder apart from every other test process's.
    auto ownFolder = [&](std::string text) {
        if (!text.empty() && text[0] == '%') text = root.string() + text.substr(1);
        return text;
    };
    const std::string pictures =
        std::string(c.picturesVar) == "@" ? user.string() : ownFolder(c.picturesVar);
    ::setenv("HOME", user.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    if (*c.picturesVar) {
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    } else {
        ::unsetenv("XDG_PICTURES_DIR");
    }
    const std::string expected = std::string(c.expected) == "HOME/B" ? (home / "B").string()
                                 : c.expected[0] == '%'              ? ownFolder(c.expected)
                                                                     : (user / c.expected).string();
    auto drives = prepareDrives(home, {}, data, !c.homeGiven);
    EXPECT_EQ(drives['B'].string(), expected);
    EXPECT_TRUE(fs::is_directory(drives['B']));
    // The next start finds it again, though the desktop's setting changed meanwhile.
    ::setenv("XDG_PICTURES_DIR", (root / "elsewhere").c_str(), 1);
    EXPECT_EQ(prepareDrives(home, {}, data, !c.homeGiven)['B'].string(), expected);
    ::unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDrive,
    ::testing::Values(
        PictureDriveCase{"pictures", "", "", true, false, false, "Pictures/KORVANTELIX"},
        PictureDriveCase{"variable", "%/Bilder", "", true, false, false, "%/Bilder/KORVANTELIX"},
        PictureDriveCase{"userDirs", "", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", false, false, false,
                         "Bilder/KORVANTELIX"},
        PictureDriveCase{"none", "", "", false, false, false, "HOME/B"},
        PictureDriveCase{"picturesIsHome", "@", "", true, false, false, "HOME/B"},
        PictureDriveCase{"oldHome", "", "", true, true, false, "HOME/B"},
        PictureDriveCase{"homeOption", "", "", true, false, true, "HOME/B"}),
    [](const ::testing::TestParamInfo<PictureDriveCase>& c) { return std::string(c.param.name); });

TEST(PictureDriveOption, ADriveOptionStillDecides) {
    SavedEnvironment environment;
    const fs::path root =
        fs::temp_directory_path() / ("korv-pictures-drive-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "user/Pictures");
    fs::create_directories(root / "mine");
    fs::create_directories(root / "data");
    ::setenv("HOME", (root / "user").c_str(), 1);
    auto drives =
        prepareDrives(root / "home", {{'B', (root / "mine").string()}}, root / "data", true);
    EXPECT_EQ(drives['B'], root / "mine");
    EXPECT_FALSE(fs::exists(root / "user/Pictures/KORVANTELIX"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace korv
