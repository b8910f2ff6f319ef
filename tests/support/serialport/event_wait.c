#include "deadline.h"
#include "last_error.h"
#include "serial_port.h"

#include <errno.h>
#include <stdlib.h>

/* The handles of an event set are the ports' file descriptors, an int array. */
enum sp_return sp_new_event_set(struct sp_event_set **result_ptr)
{
    if (!result_ptr)
        return SP_ERR_ARG;
    *result_ptr = calloc(1, sizeof **result_ptr);
    return *result_ptr ? SP_OK : SP_ERR_MEM;
}

enum sp_return sp_add_port_events(struct sp_event_set *event_set, const struct sp_port *port, enum sp_event mask)
{
    if (!event_set || !port_is_open(port))
        return SP_ERR_ARG;
    const unsigned int count = event_set->count + 1;
    int *handles = realloc(event_set->handles, count * sizeof *handles);
    if (handles)
        event_set->handles = handles;
    enum sp_event *masks = realloc(event_set->masks, count * sizeof *masks);
    if (masks)
        event_set->masks = masks;
    if (!handles || !masks)
        return SP_ERR_MEM;
    handles[event_set->count] = port->fd;
    masks[event_set->count] = mask;
    event_set->count = count;
    return SP_OK;
}

/* poll() reports errors and hang-ups without being asked, so SP_EVENT_ERROR needs no flag of its own. */
static short poll_events(enum sp_event mask)
{
    short events = 0;
    if (mask & SP_EVENT_RX_READY)
        events |= POLLIN;
    if (mask & SP_EVENT_TX_READY)
        events |= POLLOUT;
    return events;
}

/* Returns SP_OK when an event came and when the time ran out alike; errors and hang-ups count as events. */
enum sp_return sp_wait(struct sp_event_set *event_set, unsigned int timeout_ms)
{
    if (!event_set)
        return SP_ERR_ARG;
    struct pollfd *fds = calloc(event_set->count ? event_set->count : 1, sizeof *fds);
    if (!fds)
        return SP_ERR_MEM;
    const int *handles = event_set->handles;
    for (unsigned int i = 0; i < event_set->count; ++i) {
        fds[i].fd = handles[i];
        fds[i].events = poll_events(event_set->masks[i]);
    }
    const struct deadline deadline = deadline_after(timeout_ms);
    enum sp_return result = poll_until(fds, event_set->count, &deadline) < 0 ? fail_with_errno() : SP_OK;
    for (unsigned int i = 0; i < event_set->count && result == SP_OK; ++i)
        if (fds[i].revents & POLLNVAL)
            result = fail_with(EBADF, "A port of the event set is not open");
    free(fds);
    return result;
}

void sp_free_event_set(struct sp_event_set *event_set)
{
    if (!event_set)
        return;
    free(event_set->handles);
    free(event_set->masks);
    free(event_set);
}
