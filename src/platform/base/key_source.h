#pragma once
// Where the console's line editor and other waiting readers take their keys from.
// A key is a BIOS key text: one character, or NUL followed by the scan code.
#include <string>

namespace korv {

class KeySource {
  public:
    virtual ~KeySource() = default;
    // The next key, "" when none is waiting (never blocks).
    virtual std::string inkey() = 0;
    // The next key; waits (lets the host deliver input) until there is one.
    virtual std::string waitKey() = 0;
};

}  // namespace korv
