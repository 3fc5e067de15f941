/* exit and _Exit end every thread without exit_group, with the status
 * asked for, from the main thread or another one, whatever the others do
 * (yield, wait on a lock, block in read). Each case runs in a child. */
#define _GNU_SOURCE
#include "Check.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

static int pipeEnds[2];
static pthread_mutex_t held = PTHREAD_MUTEX_INITIALIZER;

static void* spin(void* unused) {
    (void)unused;
    for (;;) sched_yield();
    return 0;
}
static void* block(void* unused) {
    (void)unused;
    char byte;
    for (;;) (void)read(pipeEnds[0], &byte, 1);
    return 0;
}
static void* waitForLock(void* unused) {
    (void)unused;
    pthread_mutex_lock(&held);
    return 0;
}
static void* leave(void* status) {
    exit((int)(long)status);
    return 0;
}

/* The status the child ended with, or -1 when it did not end within 30 s
 * (a thread left running keeps it alive). */
static int statusOf(void (*scenario)(void)) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(30);
        scenario();
        _exit(99);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static void mainExits(void) {
    pthread_t thread;
    pthread_create(&thread, 0, spin, 0);
    pthread_create(&thread, 0, block, 0);
    pthread_mutex_lock(&held);
    pthread_create(&thread, 0, waitForLock, 0);
    sched_yield();
    exit(42);
}
static void mainQuickExits(void) {
    pthread_t thread;
    pthread_create(&thread, 0, block, 0);
    _Exit(43);
}
static void otherExits(void) {
    pthread_t thread;
    pthread_create(&thread, 0, spin, 0);
    pthread_create(&thread, 0, leave, (void*)44L);
    pthread_join(thread, 0);
    for (;;) pause();
}
static void noThreads(void) { exit(45); }

int main(void) {
    CHECK(pipe(pipeEnds) == 0);
    CHECK(statusOf(mainExits) == 42);
    CHECK(statusOf(mainQuickExits) == 43);
    CHECK(statusOf(otherExits) == 44);
    CHECK(statusOf(noThreads) == 45);
    return failures;
}
