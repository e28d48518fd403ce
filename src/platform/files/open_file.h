#pragma once
// The state behind one open file number (private to the file services).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dos/host_io.h"
#include "files/files.h"
#include "files/text_reader.h"

namespace korv {

struct Files::OpenFile {
    char mode = 'I';  // 'I', 'O', 'A' or 'R'
    std::filesystem::path hostPath;
    DeviceStream* device = nullptr;  // the printer, for "LPT1:"

    // Input.
    std::optional<TextReader> reader;

    // Output and append: the save in progress and bytes not yet handed to it.
    std::unique_ptr<AtomicFile> save;
    std::string pending;
    int failedWith = 0;  // the error a write raised; the save is then abandoned
    int column = 1;      // for the 14-column print zones

    // Random access: the file itself, or, once a record is written, `save`, a copy of it
    // that replaces it on close.
    HostFile file;
    int randomFd() const;
    int recordLength = 0;
    std::vector<uint8_t> buffer;
    std::vector<std::pair<int, int>> fields;  // offset, width
    long nextRecord = 1;
    bool pastEnd = false;
};

}  // namespace korv
