#pragma once
// Numbered run-time errors, as the BASIC run time raised them.  A failing service
// throws RuntimeError; the program's error handler decides where to resume.
#include <exception>
#include <string>

namespace korv {

// The error numbers the program tells apart (BASIC run-time codes).
namespace err {
inline constexpr int illegalFunctionCall = 5;
inline constexpr int overflow = 6;
inline constexpr int outOfMemory = 7;
inline constexpr int divisionByZero = 11;
inline constexpr int outOfStringSpace = 14;
inline constexpr int deviceTimeout = 24;
inline constexpr int deviceFault = 25;
inline constexpr int outOfPaper = 27;
inline constexpr int fieldOverflow = 50;
inline constexpr int internalError = 51;
inline constexpr int badFileNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIoError = 57;
inline constexpr int fileAlreadyExists = 58;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int badRecordNumber = 63;
inline constexpr int badFileName = 64;
inline constexpr int tooManyFiles = 67;
inline constexpr int deviceUnavailable = 68;
inline constexpr int permissionDenied = 70;
inline constexpr int diskNotReady = 71;
inline constexpr int diskMediaError = 72;
inline constexpr int pathFileAccessError = 75;
inline constexpr int pathNotFound = 76;
}  // namespace err

struct RuntimeError : std::exception {
    int code;
    int location;  // the operation that failed; 0 when the raiser does not know it
    RuntimeError(int c, int loc = 0) : code(c), location(loc) {}
    const char* what() const noexcept override { return "run-time error"; }
};

// The operation the program is about to run.  The program sets `location` before an
// operation the error handler must tell apart; every service that raises an error
// stamps it into the RuntimeError it throws.
struct ErrorContext {
    int location = 0;
    // The host's errno behind the last error a host call raised (0: none since the error
    // handler last looked), so that an error without a text of its own can show the
    // system's.
    int hostErrno = 0;
    [[noreturn]] void raise(int code) const { throw RuntimeError(code, location); }
};

}  // namespace korv
