/*
 * Turns a relative timeout into a fixed end on the monotonic clock, so repeated polls share one
 * time budget and wall-clock changes do not affect it.
 */
#include "deadline.h"

#include <errno.h>

enum { MS_PER_S = 1000, NS_PER_MS = 1000000 };

static long long now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * MS_PER_S + now.tv_nsec / NS_PER_MS;
}

struct deadline deadline_after(unsigned int timeout_ms)
{
    struct deadline deadline = {timeout_ms == 0, {0, 0}};
    const long long end = now_ms() + timeout_ms;
    /* An end of 12345 ms is stored as 12 s and 345000000 ns. */
    deadline.end.tv_sec = end / MS_PER_S;
    deadline.end.tv_nsec = (end % MS_PER_S) * NS_PER_MS;
    return deadline;
}

static int remaining_ms(const struct deadline *deadline)
{
    if (deadline->forever)
        return -1;
    const long long left = (long long)deadline->end.tv_sec * MS_PER_S + deadline->end.tv_nsec / NS_PER_MS - now_ms();
    /* Never negative here: poll() would take that as waiting for ever. */
    return left > 0 ? (int)left : 0;
}

int poll_until(struct pollfd *fds, nfds_t count, const struct deadline *deadline)
{
    for (;;) {
        const int ready = poll(fds, count, remaining_ms(deadline));
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}
