/* Waits in the library's terms: a timeout of 0 ms waits for ever. */
#pragma once

#include <poll.h>
#include <stdbool.h>
#include <time.h>

struct deadline {
    bool forever;
    struct timespec end;
};

struct deadline deadline_after(unsigned int timeout_ms);

/* poll() that carries on after a signal and stops at the deadline; returns what poll returns. */
int poll_until(struct pollfd *fds, nfds_t count, const struct deadline *deadline);
