#pragma once
// Reading a sequential file as INPUT # and LINE INPUT # do: CR LF reads as one CR,
// Ctrl-Z (1Ah) or the physical end ends the file, entries are split at commas and line
// ends with the quoting rules of the BASIC run time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korv {

class TextReader {
  public:
    explicit TextReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // At Ctrl-Z or the physical end.
    bool atEnd() const { return peek() < 0; }
    size_t size() const { return bytes_.size(); }

    // One INPUT # entry (the characters of a number, or a string), at most 255
    // characters; no value when reading past the end.
    std::optional<std::string> entry(bool isString);
    // One LINE INPUT # line without its CR (LF); no value at the end.
    std::optional<std::string> line();
    // INPUT$: the next `count` characters as they are (CR LF stays two characters); no
    // value when the end comes first.
    std::optional<std::string> chars(size_t count);

  private:
    int peek() const;
    int read();     // one character; -1 at the end
    int readOne();  // the same, with CR LF read as CR
    int skipWhitespace(std::string_view set);

    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    int previous_ = -1;  // the character before the last one read
    int current_ = -1;   // the last character read
};

}  // namespace korv
