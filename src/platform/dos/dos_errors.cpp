/*
 * Translates failure numbers through three stateless switches: host errno to BASIC error, host
 * errno to DOS code, and BASIC error to DOS code. The two errno tables are independent, so an
 * errno given a case in one still takes the other's default until it is added there too.
 */
#include "dos/dos_errors.h"

#include <cerrno>

#include "base/runtime_error.h"

namespace korv {

// Zero is not treated as success but lands in the default as a device I/O error, so call this only
// after a failure.
int basicErrorFor(int e, IoKind kind) {
    switch (e) {
        case ENOENT:
            return err::fileNotFound;
        case ENOTDIR:
        case ELOOP:
            return err::pathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
            return err::permissionDenied;
        // HostIo's write loops also raise ENOSPC themselves when a host write accepts zero bytes.
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return err::diskFull;
        case EMFILE:
        case ENFILE:
            return err::tooManyFiles;
        case EEXIST:
            return err::fileAlreadyExists;
        case ENAMETOOLONG:
        // AtomicFile raises EINVAL for a target that writableTarget refuses, which therefore shows
        // as a bad file name.
        case EINVAL:
        case EILSEQ:
            return err::badFileName;
        case EISDIR:
        case ENOTEMPTY:
        case ENOTSUP:  // a FIFO, device or socket where a file was asked for
            return err::pathFileAccessError;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return err::diskNotReady;
        case EIO:
            return kind == IoKind::read ? err::diskMediaError : err::deviceIoError;
        default:
            return err::deviceIoError;
    }
}

// Going through the BASIC number instead can give another code: ENOSPC is 5 here, but as diskFull
// it reaches dosErrorForBasic's default, 31.
int dosErrorFor(int e, IoKind kind) {
    switch (e) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ENOTSUP:
        case ETXTBSY:
        case EBUSY:
        case ENOSPC:
        case EDQUOT:
        case ENOTEMPTY:
            return 5;
        case EEXIST:
            return 80;
        case EIO:
            // IoKind::other counts as a write here, giving 29.
            return kind == IoKind::read ? 30 : 29;
        default:
            return 31;
    }
}

// Takes an err:: number, not an errno; both are plain ints, so the compiler does not catch a
// mix-up.
int dosErrorForBasic(int basicError) {
    switch (basicError) {
        case err::fileNotFound:
            return 2;
        case err::pathNotFound:
        case err::badFileName:
            return 3;
        case err::tooManyFiles:
            return 4;
        case err::permissionDenied:
        case err::pathFileAccessError:
        case err::fileAlreadyOpen:
            return 5;
        case err::fileAlreadyExists:
            return 80;
        case err::deviceUnavailable:
            return 21;
        default:
            return 31;
    }
}

}  // namespace korv
