#pragma once
// Host errno values as the BASIC run time and as DOS report them.
namespace korv {

// Whether a failure happened while reading or writing (an I/O error reads as a media
// error on a read and as a device error on a write), or elsewhere.
enum class IoKind { read, write, other };

// errno -> BASIC run-time error number (53 file not found, 61 disk full, 70 permission
// denied, 76 path not found, ...).
int basicErrorFor(int errnoValue, IoKind kind);

// errno -> DOS error code as INT 21h returns it (2 file not found, 3 path not found,
// 4 too many open files, 5 access denied, 29/30 write/read fault, 31 general failure).
int dosErrorFor(int errnoValue, IoKind kind);

// A BASIC error raised by the name rules -> the DOS code the same failure returns.
int dosErrorForBasic(int basicError);

}  // namespace korv
