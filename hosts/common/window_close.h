#pragma once
// The close of a window (or page) whose picture has changes no save holds.
namespace korv {

// The answers of the question such a close asks.
enum class CloseAnswer { save, discard, cancel };

// What the Save answer came to: saved (the window closes), cancelled at the program's
// file prompt, or failed (the error is shown and the window stays).
enum class CloseSave { saved, cancelled, failed };

// How the window was closed (the program then ends through HostQuit).
enum class CloseKind {
    none,       // not closed
    clean,      // nothing unsaved: no question was needed
    saved,      // the picture was saved first
    discarded,  // the user chose not to save
    unasked,    // a close that could not be asked about: the recovery picture keeps it
};

}  // namespace korv
