#include "devices/printer.h"

#include <cerrno>

namespace korv {

void Printer::setOutput(const std::filesystem::path& file) {
    file_.reset();
    path_ = file;
}

uint8_t Printer::status() const {
    if (path_.empty()) return statusTimeout;
    switch (fault_) {
        case PrinterFault::timeout:
            return statusTimeout;
        case PrinterFault::outOfPaper:
            return statusOutOfPaper | statusIoError;
        case PrinterFault::ioError:
            return statusIoError;
        case PrinterFault::none:
            break;
    }
    return statusNotBusy | statusSelected;
}

void Printer::write(std::string_view bytes) {
    uint8_t s = status();
    if (s & statusTimeout) errors_.raise(err::deviceTimeout);
    if (s & statusOutOfPaper) errors_.raise(err::outOfPaper);
    if (s & statusIoError) errors_.raise(err::deviceFault);
    // The file is opened at the first byte, so choosing a printer creates nothing.
    if (!file_) file_.reset(std::fopen(path_.c_str(), "ab"));
    if (!file_) errors_.raise(err::deviceFault);
    // Flushed at once: what was printed is in the file even if the program dies next.
    // A disk that is full is the printer's paper running out; any other failure is a
    // device fault.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size() ||
        std::fflush(file_.get()) != 0) {
        const bool full = errno == ENOSPC || errno == EDQUOT;
        file_.reset();
        errors_.raise(full ? err::outOfPaper : err::deviceFault);
    }
}

}  // namespace korv
