// The writers of the file services round trip under the failure shim: a sequential save
// (PRINT #), an append, a memory image (BSAVE) and random records into a file with a
// second hard link, each written over an old file and read back.  A save that raised no
// error reads back as written; one that failed raised its error, left the old file
// whole, and left no temporary file; the other link never changes.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "files/files.h"
#include "writer_shim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    using namespace korv;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    if (size == 0) return 0;
    const int writer = data[0] % 4;
    ++data, --size;
    const std::string payload(reinterpret_cast<const char*>(data), size);

    const fs::path dir =
        fs::temp_directory_path() / ("korv-fuzz-writers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "C");
    const std::string old = "old contents\r\n\x1a";
    std::ofstream(dir / "C" / "F.DAT", std::ios::binary) << old;
    std::ofstream(dir / "outside", std::ios::binary) << old;
    ErrorContext errors;
    Dos dos(errors);
    dos.mapDrive('C', dir / "C");
    dos.selectDrive('C');
    Files files(dos, errors);
    shim.install(dos.io());
    std::string expected;
    bool raised = false;
    try {
        switch (writer) {
            case 0:
                files.open(1, "O", "F.DAT");
                files.print(1, payload);
                files.close(1);
                expected = payload + "\x1a";
                break;
            case 1:
                files.open(1, "A", "F.DAT");
                files.print(1, payload);
                files.close(1);
                expected = old.substr(0, old.size() - 1) + payload + "\x1a";
                break;
            case 2: {
                const std::vector<uint8_t> block(
                    payload.begin(),
                    payload.begin() + static_cast<long>(std::min<size_t>(payload.size(), 0xFFFF)));
                files.bsave("F.DAT", 0xB800, 0, block);
                expected = std::string("\xFD\x00\xB8\x00\x00", 5);
                expected += static_cast<char>(block.size() & 0xFF);
                expected += static_cast<char>(block.size() >> 8);
                expected += std::string(block.begin(), block.end()) + "\x1a";
                break;
            }
            default: {
                // Records of 8 bytes at the record numbers the payload's first bytes give.
                fs::remove(dir / "outside");
                fs::create_hard_link(dir / "C" / "F.DAT", dir / "outside");
                expected = old;
                files.open(1, "R", "F.DAT", 8);
                for (size_t at = 0; at + 9 <= payload.size() && at < 9 * 16; at += 9) {
                    const int record = 1 + static_cast<uint8_t>(payload[at]) % 8;
                    auto buffer = files.recordBuffer(1);
                    std::copy_n(payload.begin() + static_cast<long>(at) + 1, 8, buffer.begin());
                    files.putRecord(1, record);
                    const size_t offset = static_cast<size_t>(record - 1) * 8;
                    if (expected.size() < offset + 8) expected.resize(offset + 8, '\0');
                    expected.replace(offset, 8, payload.substr(at + 1, 8));
                }
                files.close(1);
                break;
            }
        }
    } catch (const RuntimeError&) {
        raised = true;
    }
    files.closeAll();
    dos.io().setFaultHook(nullptr);
    fuzzing::check(shim, raised, dir / "C" / "F.DAT", old);
    if (!raised && fuzzing::fileBytes(dir / "C" / "F.DAT") != expected) __builtin_trap();
    if (fuzzing::fileBytes(dir / "outside") != old) __builtin_trap();
    fs::remove_all(dir);
    return 0;
}
