/*
 * Gives a test its own directory under the system's temporary folder and helpers to fill, read and
 * list it by relative path. The constructor creates the root and the destructor deletes it with
 * its contents, so an object must outlive whatever works in its tree.
 */
#pragma once
// A scratch directory tree for tests of the DOS layer, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korv::testing {

class TempTree {
  public:
    TempTree() {
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("korv-dos-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // An earlier process with the same id may have left a directory of this name behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempTree() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }
    // The argument must be relative, because joining an absolute path would replace the root.
    std::filesystem::path operator/(const std::string& rel) const { return root_ / rel; }

    void file(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    void dir(const std::string& rel) const { std::filesystem::create_directories(root_ / rel); }
    std::string read(const std::string& rel) const {
        std::ifstream in(root_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& rel) const { return std::filesystem::exists(root_ / rel); }
    // Names in a directory, hidden ones included (to catch left-over temporary files).
    std::vector<std::string> names(const std::string& rel = "") const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(root_ / rel))
            out.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, and tests compare the result with a literal
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace korv::testing
