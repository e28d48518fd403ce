#pragma once
// The first parallel printer, "LPT1:", as a byte stream appended to a host file the
// user chooses.  Bytes go out as they are: no translation, no line breaks added.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/runtime_error.h"

namespace korv {

// A fault a test (or a host) can make the printer report.
enum class PrinterFault { none, timeout, outOfPaper, ioError };

class Printer {
  public:
    // Status bits of the BIOS printer service (INT 17h).
    static constexpr uint8_t statusTimeout = 0x01, statusIoError = 0x08, statusSelected = 0x10,
                             statusOutOfPaper = 0x20, statusNotBusy = 0x80;

    explicit Printer(ErrorContext& errors) : errors_(errors) {}

    // Where the bytes go (appended); an empty path disconnects the printer.
    void setOutput(const std::filesystem::path& file);
    const std::filesystem::path& output() const { return path_; }

    // Sends bytes.  With no output chosen the printer never answers: error 24 (device
    // timeout).  An injected fault raises its error: timeout 24, out of paper 27, I/O
    // error 25 (device fault); so does a host file that cannot be opened or written (25),
    // except that a full disk is out of paper (27).
    void write(std::string_view bytes);
    void write(uint8_t byte) { write(std::string_view(reinterpret_cast<const char*>(&byte), 1)); }

    // The INT 17h status: not busy and selected when ready.
    uint8_t status() const;
    void injectFault(PrinterFault fault) { fault_ = fault; }

  private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    ErrorContext& errors_;
    std::filesystem::path path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    PrinterFault fault_ = PrinterFault::none;
};

}  // namespace korv
