#pragma once
// The BIOS type-ahead buffer: at most 15 keys (one of its 16 slots always stays free),
// and the keyboard flag byte it keeps in the BIOS data area.
#include <array>
#include <cstdint>
#include <string>

#include "base/bios_data.h"

namespace korv {

class KeyboardBuffer {
  public:
    static constexpr int capacity = 15;

    explicit KeyboardBuffer(BiosData& bios) : bios_(bios) {}

    // Stores one key text ("" stores nothing).  False when the buffer is full: the key is
    // dropped and the caller beeps, as the BIOS does.
    bool push(const std::string& keyText);
    // The oldest key text, "" when the buffer is empty.
    std::string pop();
    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    void clear() { head_ = count_ = 0; }

    // The flag byte at 0040:0017 (bits in keyboard/key_flags.h).
    uint8_t flags() const { return bios_.bytes[BiosData::keyboardFlags]; }
    void setFlags(uint8_t flags) { bios_.bytes[BiosData::keyboardFlags] = flags; }

  private:
    BiosData& bios_;
    std::array<std::string, capacity> keys_;
    int head_ = 0;
    int count_ = 0;
};

}  // namespace korv
