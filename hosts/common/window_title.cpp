/*
 * Builds the strings for the title bar from DOS names and host paths. The functions are pure text
 * work and never look at the disk. The DOS helpers cut names at a colon or either slash, while
 * shownPath splits host paths at '/' alone.
 */
#include "common/window_title.h"

#include <vector>

namespace korv {

namespace {

constexpr const char* dash = " \u2014 ";  // an em dash between the name and the program
constexpr size_t longestShownPath = 48;

}  // namespace

std::string pictureTitleText(const PictureTitle& t) {
    const std::string name = dosBaseName(t.dosName);
    // A name that ends in a separator, such as "B:\", has an empty base and counts as no name
    // here.
    if (name.empty() && !t.unsaved) return programTitle;
    return (t.unsaved ? std::string(unsavedMark) : "") + (name.empty() ? "(no name)" : name) +
           dash + programTitle;
}

std::string messageTitleText(const std::string& message) {
    return message + dash + programTitle;
}

std::string dosBaseName(const std::string& dosName) {
    const size_t cut = dosName.find_last_of(":\\/");
    return cut == std::string::npos ? dosName : dosName.substr(cut + 1);
}

std::string dosDriveAndName(const std::string& dosName) {
    const std::string base = dosBaseName(dosName);
    if (dosName.size() >= 2 && dosName[1] == ':') return dosName.substr(0, 2) + base;
    return base;
}

std::string shownPath(const std::filesystem::path& path, const std::string& home) {
    std::string text = path.lexically_normal().string();
    if (!home.empty()) {
        std::string h = std::filesystem::path(home).lexically_normal().string();
        while (h.size() > 1 && h.back() == '/') h.pop_back();
        // The match must end at a slash or at the end of the text, so that a home of /home/a does
        // not claim /home/ab.
        if (text.compare(0, h.size(), h) == 0 && (text.size() == h.size() || text[h.size()] == '/'))
            text = "~" + text.substr(h.size());
    }
    // The length is in bytes, so a letter outside ASCII can count more than once.
    if (text.size() <= longestShownPath) return text;
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Five parts are the fewest that get shortened: ~/a/b/c/d becomes ~/…/c/d. The result can
    // still be over the limit when the last two parts are long.
    if (parts.size() <= 4) return text;
    // The first part ("~" or "" for the root) and the last two: the drive folder and name.
    return parts[0] + "/\u2026/" + parts[parts.size() - 2] + "/" + parts.back();
}

std::string savedMessage(const std::string& dosName, const std::filesystem::path& hostPath,
                         const std::string& home) {
    return "saved " + dosDriveAndName(dosName) + " (" + shownPath(hostPath, home) + ")";
}

}  // namespace korv
