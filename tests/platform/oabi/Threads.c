/* Threads without 2.5's clone flags, helper page, set_tls or futexes: each
 * thread its own thread pointer (its own errno and _Thread_local values),
 * mutexes and condition variables whose waits yield, an exact count under
 * contention, join and detach, a timed wait that times out, the 33rd live
 * thread refused, and no thread left behind once joined. */
#define _GNU_SOURCE
#include "Check.h"

#include <dirent.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { Rounds = 2000 };

static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t turned = PTHREAD_COND_INITIALIZER;
static int turn;
static pthread_mutex_t recursive;
static _Thread_local int local = 5;
static atomic_int counter;
static atomic_int threadIds[64];
static atomic_int idCount;

static void noteId(void) { threadIds[atomic_fetch_add(&idCount, 1)] = gettid(); }

/* The other side of Rounds round trips with the main thread. */
static void* pong(void* unused) {
    (void)unused;
    noteId();
    local = 99;
    errno = 1234;
    for (int i = 0; i < Rounds; i++) {
        pthread_mutex_lock(&mutex);
        while (turn != 1) pthread_cond_wait(&turned, &mutex);
        turn = 0;
        pthread_cond_signal(&turned);
        pthread_mutex_unlock(&mutex);
        pthread_mutex_lock(&recursive);
        pthread_mutex_lock(&recursive);
        atomic_fetch_add(&counter, 1);
        pthread_mutex_unlock(&recursive);
        pthread_mutex_unlock(&recursive);
    }
    return (void*)(long)(errno == 1234 && local == 99 ? 77 : 1);
}

static void ping(void) {
    for (int i = 0; i < Rounds; i++) {
        pthread_mutex_lock(&mutex);
        turn = 1;
        pthread_cond_signal(&turned);
        while (turn != 0) pthread_cond_wait(&turned, &mutex);
        pthread_mutex_unlock(&mutex);
        pthread_mutex_lock(&recursive);
        pthread_mutex_lock(&recursive);
        atomic_fetch_add(&counter, 1);
        pthread_mutex_unlock(&recursive);
        pthread_mutex_unlock(&recursive);
    }
}

static void* detached(void* unused) {
    (void)unused;
    noteId();
    atomic_fetch_add(&counter, 1000000);
    return 0;
}

static atomic_int release;
static void* parked(void* unused) {
    (void)unused;
    noteId();
    while (!atomic_load(&release)) sched_yield();
    return 0;
}

/* The program's threads as the kernel lists them: /proc/self/task on a
 * later kernel, on 2.4 every /proc entry of this thread group. */
static int taskCount(void) {
    int count = 0;
    DIR* folder = opendir("/proc/self/task");
    if (folder) {
        for (struct dirent* entry; (entry = readdir(folder));) count += entry->d_name[0] != '.';
        closedir(folder);
        return count;
    }
    folder = opendir("/proc");
    char path[300], line[128];
    for (struct dirent* entry; folder && (entry = readdir(folder));) {
        snprintf(path, sizeof path, "/proc/%s/status", entry->d_name);
        FILE* status = fopen(path, "r");
        while (status && fgets(line, sizeof line, status))
            if (strncmp(line, "Tgid:", 5) == 0 && atoi(line + 5) == getpid()) count++;
        if (status) fclose(status);
    }
    if (folder) closedir(folder);
    return count;
}

/* A thread that has ended leaves nothing in /proc: no zombie. */
static int lingering(int id) {
    char path[64], state = 0;
    snprintf(path, sizeof path, "/proc/%d/stat", id);
    FILE* stat = fopen(path, "r");
    if (!stat) return 0;
    int ok = fscanf(stat, "%*d %*s %c", &state) == 1;
    fclose(stat);
    return ok && id != getpid() ? state : 0;
}

int main(void) {
    const int tasksBefore = taskCount();
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&recursive, &attributes);

    pthread_t thread;
    void* result = 0;
    errno = 0;
    CHECK(pthread_create(&thread, 0, pong, 0) == 0);
    ping();
    CHECK(pthread_join(thread, &result) == 0 && (long)result == 77);
    CHECK(local == 5 && errno == 0);

    pthread_attr_t detach;
    pthread_attr_init(&detach);
    pthread_attr_setdetachstate(&detach, PTHREAD_CREATE_DETACHED);
    CHECK(pthread_create(&thread, &detach, detached, 0) == 0);

    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_nsec += 50000000;
    if (deadline.tv_nsec >= 1000000000) deadline.tv_sec++, deadline.tv_nsec -= 1000000000;
    pthread_mutex_lock(&mutex);
    CHECK(pthread_cond_timedwait(&turned, &mutex, &deadline) == ETIMEDOUT);
    pthread_mutex_unlock(&mutex);
    while (atomic_load(&counter) < 1000000) sched_yield();

    /* A second thread, after the first one's stack was given back. */
    CHECK(pthread_create(&thread, 0, pong, 0) == 0);
    ping();
    CHECK(pthread_join(thread, &result) == 0 && (long)result == 77);
    CHECK(atomic_load(&counter) == 1000000 + 4 * Rounds);

    /* 32 live threads at most: the 33rd is refused, not lost. */
    pthread_t many[40];
    int made = 0, refused = 0;
    for (int i = 0; i < 40 && !refused; i++) {
        int error = pthread_create(&many[made], 0, parked, 0);
        if (error == 0) made++;
        else refused = error;
    }
    CHECK(refused == EAGAIN && made >= 30 && made <= 32);
    atomic_store(&release, 1);
    for (int i = 0; i < made; i++) CHECK(pthread_join(many[i], 0) == 0);
    CHECK(pthread_create(&thread, 0, parked, 0) == 0 && pthread_join(thread, 0) == 0);

    CHECK(taskCount() == tasksBefore);
    for (int i = 0; i < atomic_load(&idCount); i++) {
        const int state = lingering(threadIds[i]);
        if (state) fprintf(stderr, "thread %d still in /proc, state %c\n", threadIds[i], state);
        CHECK(!state);
    }
    return failures;
}
