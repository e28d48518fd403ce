#include "program/messages.h"

namespace korv {

namespace {

constexpr int fileNumber = 1;
constexpr int stringTooLong = 15;  // the run time's "string too long"
// The line reader hands back at most this many characters of a line.
constexpr size_t longestLine = 255;

// Section 1: 17 menus of 10 lines, each line whole, commas and quotes included.
void readMenuLines(Program& p) {
    Files& f = p.machine.files;
    for (auto& block : p.msg.menuText)
        for (std::string& line : block) {
            line = f.lineInput(fileNumber);
            // The reader stops at 255 characters and leaves the rest for the next line,
            // which would shift every later menu line: a line that fills the reader whole
            // is taken as too long.
            if (line.size() >= longestLine) p.machine.errors.raise(stringTooLong);
        }
}

// Section 2: 127 pairs of a number nobody uses and a prompt text.  Only the order of
// the items counts, so an unquoted comma in a text moves every later text one item on.
void readPromptTexts(Program& p) {
    Files& f = p.machine.files;
    p.msg.promptText[0].clear();
    for (size_t n = 1; n < p.msg.promptText.size(); ++n) {
        f.inputInteger(fileNumber);
        p.msg.promptText[n] = f.inputString(fileNumber);
    }
}

// Sections 3 and 4: the extensions of file kinds 1..15 and the nine single strings.
void readExtensionsAndWords(Program& p) {
    Files& f = p.machine.files;
    Messages& m = p.msg;
    for (size_t n = 1; n < m.fileExt.size(); ++n) m.fileExt[n] = f.inputString(fileNumber);
    for (size_t n = 1; n <= 5; ++n) m.extraText[n] = f.inputString(fileNumber);
    m.lastFileName[4] = f.inputString(fileNumber);
    m.extraText[6] = f.inputString(fileNumber);
    m.extraText[7] = f.inputString(fileNumber);
    m.inputText = f.inputString(fileNumber);
}

}  // namespace

void loadMessageFile(Program& p) {
    Files& f = p.machine.files;
    f.open(fileNumber, "I", p.start.baseName + "TXT");
    readMenuLines(p);
    readPromptTexts(p);
    readExtensionsAndWords(p);
    // Whatever follows the last single string is never read.
    f.close(fileNumber);
}

}  // namespace korv
