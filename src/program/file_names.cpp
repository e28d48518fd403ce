/*
 * completeName fills the gaps in start.fileName in place and ends in resolveName, which splits the
 * name, moves DOS to its drive and directory and looks the file up. FileNameState carries the
 * outcome from call to call: knownDrive and knownDir hold what was last made current, so naming
 * the same place again needs no DOS call. parsedPath, rebuilt at the end, is the prefix the next
 * name without a drive gets.
 */
#include "program/file_names.h"

#include "base/runtime_error.h"
#include "program/helpers.h"

namespace korv {

std::string upperCased(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

void completeName(Program& p) {
    std::string& name = p.start.fileName;
    name = firstWord(name);
    if (name.find(':') == std::string::npos) name = p.names.parsedPath + name;
    if (name.find('.') == std::string::npos) {
        // A kind outside fileExt still gets the dot, with nothing after it.
        const int kind = p.prompt.promptMsg;
        const bool known = kind >= 0 && kind < static_cast<int>(p.msg.fileExt.size());
        name += "." + (known ? p.msg.fileExt[static_cast<size_t>(kind)] : std::string());
    }
    name = upperCased(name);
    resolveName(p);
}

void resolveName(Program& p) {
    FileNameState& n = p.names;
    std::string name = p.start.fileName;
    if (!name.empty() && name[0] == '@') {
        const size_t slash = name.find('\\');
        name.erase(0, slash == std::string::npos ? 2 : slash + 1);
    }
    if (name.find(':') == std::string::npos)
        name = p.start.startDrive + p.start.startDir + "\\" + name;
    // "A:\PICS\X.PIC" splits into drive "A:", dir "\PICS\" and the bare name "X.PIC".
    const std::string drive = name.substr(0, 2);
    const std::string rest = name.size() > 2 ? name.substr(2) : "";
    const size_t last = rest.rfind('\\');
    std::string dir = last == std::string::npos ? "" : rest.substr(0, last + 1);
    p.start.fileName = last == std::string::npos ? rest : rest.substr(last + 1);
    Dos& dos = p.machine.dos;
    // A drive letter that names no drive would leave the current drive in place, and the
    // name would then be looked up there: it is refused instead.
    if (drive.size() == 2 && drive[1] == ':' && !dos.isMapped((drive[0] & 31) - 1))
        throw RuntimeError(err::pathNotFound);
    if (drive != n.knownDrive) {
        n.knownDrive = drive;
        if (!drive.empty()) dos.selectDrive(drive[0]);
    }
    if (!dir.empty() && dir != n.knownDir) {
        n.knownDir = dir;
        // DOS takes a directory without its closing backslash, except for the root, which is
        // nothing but that.
        if (dir != "\\") dir.pop_back();
        if (dos.changeDirectoryService(dir + '\0') != 0) {
            // The cache must not claim a directory that was never made current.
            n.knownDir.clear();
            throw RuntimeError(err::pathNotFound);
        }
    }
    // A missing file raises nothing here; the result is kept in searchResult.
    n.searchResult = static_cast<Int>(dos.findFirst(p.start.fileName + '\0', 0));
    n.parsedPath = drive + n.knownDir;
}

// "a" becomes "A:", "A:" becomes "A:\" and an empty path becomes "\".
std::string normalisePath(Program& p, std::string path) {
    path = upperCased(path);
    if (path.size() == 1)
        path += ":";
    else if (path.empty() || path.back() != '\\')
        path += "\\";
    if (!p.names.linkTrail.empty()) p.names.linkTrail += "=" + p.start.currentPath + "|";
    return path;
}

}  // namespace korv
