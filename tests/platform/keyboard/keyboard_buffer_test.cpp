/*
 * Checks a queue of key texts for order, capacity and an empty read, and the flag byte beside it.
 * Each buffer is built over a BiosData the test owns, so the flag test can read and change the
 * shared byte from outside.
 */
#include "keyboard/keyboard_buffer.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(KeyboardBuffer, FirstInFirstOutAcrossTheWrap) {
    BiosData bios;
    KeyboardBuffer buffer(bios);
    // Thirty keys pass through a buffer that holds fifteen, so its positions must wrap while the
    // order stays intact.
    for (int round = 0; round < 3; ++round) {
        for (char c = 'a'; c < 'a' + 10; ++c) EXPECT_TRUE(buffer.push(std::string(1, c)));
        for (char c = 'a'; c < 'a' + 10; ++c) EXPECT_EQ(buffer.pop(), std::string(1, c));
    }
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.pop(), "");
}

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
    BiosData bios;
    KeyboardBuffer buffer(bios);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(buffer.push(std::string(1, static_cast<char>('A' + i))));
    EXPECT_FALSE(buffer.push(std::string("\0\x48", 2)));
    EXPECT_EQ(buffer.count(), 15);
    EXPECT_EQ(buffer.pop(), "A");
    EXPECT_TRUE(buffer.push(std::string("\0\x48", 2)));  // room again
    std::string last;
    while (!buffer.empty()) last = buffer.pop();
    // The last key out is the one pushed after the pop.
    EXPECT_EQ(last, std::string("\0\x48", 2));
}

TEST(KeyboardBuffer, FlagByteLivesInTheBiosDataArea) {
    BiosData bios;
    KeyboardBuffer buffer(bios);
    buffer.setFlags(0x60);
    EXPECT_EQ(bios.bytes[0x17], 0x60);
    bios.bytes[0x17] = 0x03;
    EXPECT_EQ(buffer.flags(), 0x03);
}

}  // namespace
}  // namespace korv
