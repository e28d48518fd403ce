#pragma once
// The PLAY music-string language: notes, octaves, lengths, tempo, articulation,
// foreground/background and substrings, turned into a stream of tones.
#include <functional>
#include <string>
#include <string_view>

#include "base/runtime_error.h"

namespace korv {

// One entry of the music queue: a tone of `frequency` Hz, or silence when it is 0.
// The silent gap after a staccato or normal note is an entry of its own, because the
// background queue counts it as a note.
struct Tone {
    double frequency = 0;
    double seconds = 0;
};

// What a PLAY string changes and the next PLAY string starts from.
struct MusicState {
    int octave = 4;                   // O0..O6
    int length = 4;                   // L1..L64: a note lasts 1/length of a whole note
    int tempo = 120;                  // T32..T255: quarter notes per minute
    double articulation = 7.0 / 8.0;  // part of a note that sounds: MN 7/8, ML 1, MS 3/4
    bool background = false;          // MB: queue and go on; MF: wait for the music
};

// Values of the variables a music string names: "X name;" takes a string, "=name;" a
// number.  A name is a BASIC variable name, or a 3-byte variable reference (a type byte
// 0..8 and a two-byte address) passed through as it is.  A missing lookup is error 5.
struct MusicVariables {
    std::function<std::string(const std::string& name)> stringValue;
    std::function<double(const std::string& name)> numberValue;
};

// Pitch of note n (1..84) of the N command: O2 A (n = 34) is 440 Hz, and each step is
// one equal-tempered semitone, so O3 C (n = 37) is 523.25 Hz.
double noteFrequency(int n);

// Reads `music` and hands every tone to `emit` as soon as it is complete, so the notes
// before a fault are already queued when the fault raises error 5 through `errors`.
void parseMusic(std::string_view music, MusicState& state, const MusicVariables& variables,
                const ErrorContext& errors, const std::function<void(const Tone&)>& emit);

}  // namespace korv
