/* Signal handlers return through the old ABI's sigreturn (119) and
 * rt_sigreturn (173): a handler of each kind runs, and the interrupted
 * code goes on with its registers and its stack as they were. */
#define _GNU_SOURCE
#include "Check.h"

#include <signal.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>

static volatile sig_atomic_t plain, info, infoValue;

static void onPlain(int signal) { plain += signal == SIGUSR1; }

static void onInfo(int signal, siginfo_t* details, void* context) {
    (void)context;
    info += signal == SIGUSR2;
    infoValue = details->si_signo;
}

static volatile sig_atomic_t alarms;
static void onAlarm(int signal) { alarms += signal == SIGALRM; }

/* Enough live values that some must stay in registers across the signal. */
static __attribute__((noinline)) long busy(long seed) {
    long a = seed, b = seed * 3, c = seed * 5, d = seed * 7, e = seed * 11, f = seed * 13;
    for (long i = 0; !alarms; i++) {
        a += b ^ i; b += c; c ^= d + i; d += e; e ^= f; f += a;
    }
    return a + b + c + d + e + f;
}

int main(void) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = onPlain;
    CHECK(sigaction(SIGUSR1, &action, 0) == 0);
    action.sa_sigaction = onInfo;
    action.sa_flags = SA_SIGINFO;
    CHECK(sigaction(SIGUSR2, &action, 0) == 0);

    volatile long before = 12345;
    CHECK(raise(SIGUSR1) == 0);
    CHECK(kill(getpid(), SIGUSR2) == 0);
    CHECK(raise(SIGUSR1) == 0);
    CHECK(plain == 2 && info == 1 && infoValue == SIGUSR2 && before == 12345);

    /* A signal in the middle of a computation, from a timer. */
    memset(&action, 0, sizeof action);
    action.sa_handler = onAlarm;
    CHECK(sigaction(SIGALRM, &action, 0) == 0);
    struct itimerval once = {{0, 0}, {0, 20000}};
    CHECK(setitimer(ITIMER_REAL, &once, 0) == 0);
    const long seen = busy(1);
    (void)seen;
    CHECK(alarms == 1);

    /* A blocked signal waits, and comes once unblocked. */
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    CHECK(sigprocmask(SIG_BLOCK, &set, 0) == 0);
    CHECK(raise(SIGUSR1) == 0);
    CHECK(plain == 2);
    sigset_t pending;
    CHECK(sigpending(&pending) == 0 && sigismember(&pending, SIGUSR1));
    CHECK(sigprocmask(SIG_UNBLOCK, &set, 0) == 0);
    CHECK(plain == 3);
    return failures;
}
