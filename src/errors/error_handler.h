#pragma once
// The one error handler: every run-time error of the program ends here.  A few
// operations expect certain errors and go on inside themselves (retry, skip a copy, end
// a loop early); every other error is classified by its number, shown on the error
// screen, and the program resumes at a main-loop stage.
#include <string>

#include "program/locations.h"
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Where the failing operation goes on.
enum class Resume {
    atStage,      // leave the operation; the main loop goes on at Outcome::stage
    retry,        // run the failed step again from its start (with the state the row set)
    skipCopy,     // leave out the copy that failed; go on with the next column or row
    carryOn,      // end the failed step (or its loop) and go on after it as if it succeeded
    setupScreen,  // the configuration could not be read: show the set-up screen, then carry on
};

struct Outcome {
    Resume resume = Resume::atStage;
    Stage stage = Stage::undo;
};

// The handler's table for one error: builds errorText, takes the first row that applies,
// does what that row does (beep, message, the error screen) and says where to go on.
// An error raised while this runs is handled in turn in the same way.
Outcome errorOutcome(Program& p, const RuntimeError& e);

// The main loop's entry: handles `e` and returns the stage to resume at.  An outcome
// inside an operation reaching here means the operation did not catch its own error:
// the loop then puts the picture back (undo).
Stage handleError(Program& p, const RuntimeError& e);

// The main loop's entry: handleError, unless the error recurs before a key was read, when
// the fallbacks of errors/recovery.h take over so that the loop cannot go round for good.
Stage recoverFrom(Program& p, const RuntimeError& e);

// For an operation that resumes inside itself: handles `e`; an outcome at a stage leaves
// the operation by throwing ContinueAt, any other outcome is returned for it to act on.
Resume resumeInside(Program& p, const RuntimeError& e);

// The error screen for message slot `slot` (errorText and fileName already set): stops
// the macros, closes every file, resets the command, shows the box and waits for a key.
// Leaves the program when the help file was missing at start-up; otherwise returns undo.
Stage errorScreen(Program& p, int slot);

// The message slot the error screen shows for an error code (0: none of its own).
int errorSlot(int code);

// The error screen for `e` outside the table (a fallback shows a recurring error once).
void showErrorOnce(Program& p, const RuntimeError& e);

// The two figures on the first line of the error screen: free string space and free
// array space, each counted in a 64 KB data segment of its own.
int freeStringSpace(const Program& p);
int freeArraySpace(const Program& p);

// Runs `body` at location `l`.  An error its services raise carries the location
// already; one raised without it (the number rules, a program-raised error) gets `l`.
template <class Body>
decltype(auto) located(Program& p, Location l, Body&& body) {
    AtLocation<ErrorContext> at(p.machine.errors, l);
    try {
        return body();
    } catch (RuntimeError& e) {
        if (e.location == 0) e.location = static_cast<int>(l);
        throw;
    }
}

}  // namespace korv
