/*
 * Key texts wait in a ring and leave in the order they came.
 */
#include "keyboard/keyboard_buffer.h"

namespace korv {

bool KeyboardBuffer::push(const std::string& keyText) {
    if (keyText.empty()) return true;
    if (count_ == capacity) return false;
    // With head_ 13 and count_ 4, the key goes to slot 17 % 15 = 2.
    keys_[(head_ + count_) % capacity] = keyText;
    ++count_;
    return true;
}

std::string KeyboardBuffer::pop() {
    if (count_ == 0) return "";
    std::string key = std::move(keys_[head_]);
    head_ = (head_ + 1) % capacity;
    --count_;
    return key;
}

}  // namespace korv
