#pragma once
// Auto-repeat of a held key as the keyboard does it: the first repeat after 500 ms, then
// 10.9 keys a second, each stored as an ordinary keystroke.  Only the key pressed last
// repeats; the host drives it with its clock.
#include <cstdint>
#include <string>

namespace korv {

class Typematic {
  public:
    static constexpr int delayMillis = 500;
    static constexpr double repeatsPerSecond = 10.9;

    // A key went down at `nowMillis` giving `keyText` ("" for keys that give nothing,
    // which still stop the previous key's repeat).
    void press(const std::string& keyText, int64_t nowMillis);
    // The held key went up.
    void release() { text_.clear(); }
    // The number of repeats of text() that fell due up to `nowMillis` and were not yet
    // counted.
    int due(int64_t nowMillis);
    const std::string& text() const { return text_; }
    // When the next repeat falls due, -1 when no key repeats.
    int64_t nextDue() const;

    // On the original machine each step of a held cursor key took about one repeat
    // interval, so when the program looked for a waiting key the next repeat was already
    // there, and the step kept doubling while the key was held.  A host that is faster
    // waits for the repeat instead: true when a look for a waiting key at `nowMillis`
    // should wait for the next repeat (the key is repeating and it falls due within
    // lookAheadMillis).
    static constexpr int lookAheadMillis = 100;
    bool repeatWorthWaiting(int64_t nowMillis) const;

  private:
    std::string text_;
    int64_t pressedAt_ = 0;
    int64_t delivered_ = 0;
};

}  // namespace korv
