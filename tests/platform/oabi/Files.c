/* Files through the calls Linux 2.4 has: stat64 in its old-ABI layout,
 * the *at calls, statvfs through statfs, sendfile64 through sendfile, a
 * call 2.4 lacks answered ENOSYS, and the monotonic clock, in a folder
 * of its own. */
#define _GNU_SOURCE
#include "Check.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

int main(void) {
    char folder[] = "/tmp/oabi-files-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return 100;

    /* A sparse file of 5 GiB + 3 bytes: st_size needs all 64 bits, at the
     * old ABI's offset 44 (the EABI's 48 would read the bytes after it). */
    const long long big = 5LL * 1024 * 1024 * 1024 + 3;
    int fd = open("big", O_RDWR | O_CREAT | O_TRUNC, 0640);
    CHECK(fd >= 0);
    CHECK(ftruncate(fd, big) == 0);
    struct stat st;
    CHECK(fstat(fd, &st) == 0);
    CHECK(st.st_size == big);
    CHECK(S_ISREG(st.st_mode) && (st.st_mode & 0777) == 0640);
    CHECK(st.st_nlink == 1);
    const ino_t inode = st.st_ino;
    CHECK(stat("big", &st) == 0 && st.st_size == big && st.st_ino == inode);
    CHECK(lseek(fd, big - 1, SEEK_SET) == big - 1);
    CHECK(write(fd, "x", 1) == 1);
    CHECK(close(fd) == 0);
    CHECK(stat("missing", &st) == -1 && errno == ENOENT);

    /* The *at calls on a folder descriptor: 2.4 has none of them. */
    CHECK(mkdir("dir", 0755) == 0);
    int dir = open("dir", O_RDONLY | O_DIRECTORY);
    CHECK(dir >= 0);
    CHECK(mkdirat(dir, "sub", 0700) == 0);
    fd = openat(dir, "sub/file", O_WRONLY | O_CREAT | O_EXCL, 0600);
    CHECK(fd >= 0);
    CHECK(write(fd, "hello, console", 14) == 14);
    CHECK(close(fd) == 0);
    CHECK(fstatat(dir, "sub/file", &st, 0) == 0 && st.st_size == 14);
    CHECK(faccessat(dir, "sub/file", R_OK, 0) == 0);
    CHECK(fchmodat(dir, "sub/file", 0644, 0) == 0);
    CHECK(stat("dir/sub/file", &st) == 0 && (st.st_mode & 0777) == 0644);
    CHECK(symlink("sub/file", "dir/link") == 0);
    char target[32] = {0};
    CHECK(readlinkat(dir, "link", target, sizeof target - 1) == 8 && strcmp(target, "sub/file") == 0);
    CHECK(fstatat(dir, "link", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode));
    CHECK(openat(dir, "nothing", O_RDONLY) == -1 && errno == ENOENT);
    CHECK(openat(-5, "nothing", O_RDONLY) == -1 && errno == EBADF);

    /* sendfile64 with an offset: 2.4's sendfile takes 32 bits of it. */
    int in = open("dir/sub/file", O_RDONLY);
    int out = open("copy", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    off_t offset = 7;
    CHECK(sendfile(out, in, &offset, 100) == 7 && offset == 14);
    close(in);
    close(out);
    char copied[16] = {0};
    fd = open("copy", O_RDONLY);
    CHECK(read(fd, copied, sizeof copied) == 7 && memcmp(copied, "console", 7) == 0);
    close(fd);

    CHECK(unlinkat(dir, "link", 0) == 0);
    CHECK(unlinkat(dir, "sub/file", 0) == 0);
    CHECK(unlinkat(dir, "sub", AT_REMOVEDIR) == 0);
    CHECK(fstatat(dir, "sub", &st, 0) == -1 && errno == ENOENT);
    close(dir);

    /* statvfs through statfs (99) and fstatfs (100). */
    struct statvfs vfs;
    CHECK(statvfs(".", &vfs) == 0);
    CHECK(vfs.f_bsize > 0 && vfs.f_frsize > 0 && vfs.f_blocks > 0 && vfs.f_bfree <= vfs.f_blocks);
    CHECK(vfs.f_namemax > 0);
    fd = open(".", O_RDONLY);
    struct statvfs same;
    CHECK(fstatvfs(fd, &same) == 0 && same.f_blocks == vfs.f_blocks && same.f_fsid == vfs.f_fsid);
    close(fd);

    /* Calls 2.4 lacks answer ENOSYS without reaching the kernel (the
     * static check sees no swi for them, the trace no call). */
    CHECK(syscall(SYS_epoll_create, 1) == -1 && errno == ENOSYS);
    CHECK(syscall(SYS_io_setup, 1, 0) == -1 && errno == ENOSYS);
    CHECK(syscall(400) == -1 && errno == ENOSYS);

    /* The monotonic clock (gettimeofday on 2.4) moves forward. */
    struct timespec a, b;
    CHECK(clock_gettime(CLOCK_MONOTONIC, &a) == 0);
    do CHECK(clock_gettime(CLOCK_MONOTONIC, &b) == 0);
    while (b.tv_sec == a.tv_sec && b.tv_nsec == a.tv_nsec && !failures);
    CHECK(b.tv_sec > a.tv_sec || (b.tv_sec == a.tv_sec && b.tv_nsec > a.tv_nsec));
    CHECK(a.tv_nsec >= 0 && a.tv_nsec < 1000000000);

    unlink("big");
    unlink("copy");
    rmdir("dir");
    CHECK(chdir("/") == 0 && rmdir(folder) == 0);
    return failures;
}
