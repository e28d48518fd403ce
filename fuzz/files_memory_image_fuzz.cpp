// The memory-image loader on arbitrary bytes: it must accept or refuse, never read or
// write outside the file and the destination.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/memory_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    // Destinations both smaller and larger than typical blocks.
    for (size_t room : {size_t{0}, size_t{16}, size_t{16384}}) {
        std::vector<uint8_t> into(room, 0xAA);
        korv::MemoryImageHeader h;
        int r = korv::decodeMemoryImage(file, into, &h);
        if (r == korv::image::ok && (h.length > room || size < 7u + h.length)) __builtin_trap();
    }
    return 0;
}
