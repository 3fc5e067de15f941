/* Record locks through fcntl64: struct flock64 of the old ABI has l_start
 * at 4, not 8. A lock set here is read back by a child process. */
#define _GNU_SOURCE
#include "Check.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

static struct flock range(short type, off_t start, off_t length) {
    struct flock lock = {0};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

int main(void) {
    char path[] = "/tmp/oabi-flock-XXXXXX";
    int fd = mkstemp(path);
    CHECK(fd >= 0);
    /* A start past 4 GiB: the high word must land in the high word. */
    const off_t far = (5LL << 32) + 100;
    struct flock lock = range(F_WRLCK, 100, 50);
    CHECK(fcntl(fd, F_SETLK, &lock) == 0);
    lock = range(F_RDLCK, far, 10);
    CHECK(fcntl(fd, F_SETLKW, &lock) == 0);
    /* This process's own locks never conflict with it. */
    lock = range(F_WRLCK, 0, 1000);
    CHECK(fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        lock = range(F_WRLCK, 0, 1000);
        CHECK(fcntl(fd, F_GETLK, &lock) == 0);
        CHECK(lock.l_type == F_WRLCK && lock.l_whence == SEEK_SET);
        CHECK(lock.l_start == 100 && lock.l_len == 50 && lock.l_pid == parent);
        lock = range(F_WRLCK, far - 5, 100);
        CHECK(fcntl(fd, F_GETLK, &lock) == 0);
        CHECK(lock.l_type == F_RDLCK && lock.l_start == far && lock.l_len == 10);
        lock = range(F_WRLCK, 120, 10);
        CHECK(fcntl(fd, F_SETLK, &lock) == -1 && (errno == EAGAIN || errno == EACCES));
        lock = range(F_WRLCK, 200, 10);
        CHECK(fcntl(fd, F_SETLKW, &lock) == 0);
        _exit(failures);
    }
    int status = -1;
    CHECK(child > 0 && waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    /* The child's lock went with it. */
    lock = range(F_WRLCK, 200, 10);
    CHECK(fcntl(fd, F_SETLK, &lock) == 0);
    /* Other commands pass through unchanged. */
    CHECK(fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && fcntl(fd, F_GETFD) == FD_CLOEXEC);
    close(fd);
    unlink(path);
    return failures;
}
