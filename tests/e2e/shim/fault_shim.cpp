// An LD_PRELOAD shim that makes one host call of a save fail, for the end-to-end tests of
// the writers.  It acts only when KORV_SHIM_CALL names the call and only once, on the
// first such call of a save into the folder KORV_SHIM_DIR: the creation of a temporary
// file there (create), a write, flush or close of one (write, fsync, close), or the
// rename onto the file named KORV_SHIM_NAME (rename); that call fails with the errno
// KORV_SHIM_ERRNO.  With "dirsync" it is the flush of the folder itself after the
// rename.  Every other call goes through unchanged (a file read, or a close of
// one, is not a save's).
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int fired;

extern "C" {

static int wanted(const char* call) {
    const char* c = getenv("KORV_SHIM_CALL");
    return !fired && c && strcmp(c, call) == 0;
}

// The path is in the folder and names the file or a save's temporary file; with
// `temporary`, a temporary file only.
static int ours(const char* path, int temporary = 0) {
    const char* dir = getenv("KORV_SHIM_DIR");
    const char* name = getenv("KORV_SHIM_NAME");
    if (!dir || !name || !path) return 0;
    const size_t n = strlen(dir);
    if (strncmp(path, dir, n) != 0 || path[n] != '/') return 0;
    const char* base = path + n + 1;
    if (strchr(base, '/')) return 0;
    if (strncmp(base, ".korv-save-", 11) == 0) return 1;
    return !temporary && strcmp(base, name) == 0;
}

static int fdOurs(int fd) {
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    return ours(path, 1);
}

static int fail(void) {
    fired = 1;
    const char* e = getenv("KORV_SHIM_ERRNO");
    errno = e ? atoi(e) : EIO;
    return -1;
}

#define REAL(name)                        \
    static __typeof__(name)* real_##name; \
    if (!real_##name) real_##name = reinterpret_cast<__typeof__(name)*>(dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* b, size_t n) {
    REAL(write);
    if (wanted("write") && fdOurs(fd)) return fail();
    return real_write(fd, b, n);
}

ssize_t pwrite(int fd, const void* b, size_t n, off_t at) {
    REAL(pwrite);
    if (wanted("write") && fdOurs(fd)) return fail();
    return real_pwrite(fd, b, n, at);
}

ssize_t pwrite64(int fd, const void* b, size_t n, off_t at) {
    REAL(pwrite64);
    if (wanted("write") && fdOurs(fd)) return fail();
    return real_pwrite64(fd, b, n, at);
}

// The descriptor is the folder KORV_SHIM_DIR itself.
static int fdIsTheFolder(int fd) {
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    const char* dir = getenv("KORV_SHIM_DIR");
    if (n <= 0 || !dir) return 0;
    path[n] = 0;
    return strcmp(path, dir) == 0;
}

int fsync(int fd) {
    REAL(fsync);
    if (wanted("fsync") && fdOurs(fd)) return fail();
    if (wanted("dirsync") && fdIsTheFolder(fd)) return fail();
    return real_fsync(fd);
}

int close(int fd) {
    REAL(close);
    if (wanted("close") && fdOurs(fd)) {
        real_close(fd);  // a close that fails has still released the descriptor
        return fail();
    }
    return real_close(fd);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    if (wanted("rename") && ours(to) && !ours(to, 1)) return fail();
    return real_rename(from, to);
}

int mkostemp(char* pattern, int flags) {
    REAL(mkostemp);
    if (wanted("create") && ours(pattern)) return fail();
    return real_mkostemp(pattern, flags);
}
}  // extern "C"
