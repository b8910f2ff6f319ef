/*
 * Moves bytes through an open port and looks after its queues. Reads and writes share the same
 * code and differ only in the step function and the poll event they pass in. transfer_now() makes
 * one attempt on the non-blocking descriptor; the non-blocking calls return its result, while
 * blocking_transfer() repeats it and polls in between until the deadline. Byte counts travel in
 * enum sp_return, where negative values are errors.
 */
#include "deadline.h"
#include "last_error.h"
#include "serial_port.h"

#include <errno.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

static const char HUNG_UP_MESSAGE[] = "The other end of the line is gone";

/* A pty whose other side closed reads as end of file: the cable was pulled, which the application must see
 * as a failure, as it sees the EIO that asking such a pty for its waiting bytes gives. */
static enum sp_return fail_hung_up(void)
{
    return fail_with(EIO, HUNG_UP_MESSAGE);
}

typedef ssize_t (*transfer_step)(int fd, unsigned char *buffer, size_t count);

static ssize_t read_step(int fd, unsigned char *buffer, size_t count)
{
    return read(fd, buffer, count);
}

static ssize_t write_step(int fd, unsigned char *buffer, size_t count)
{
    return write(fd, buffer, count);
}

/* Moves bytes without waiting; the count, 0 when the line is not ready, or a failure. */
static enum sp_return transfer_now(int fd, unsigned char *buffer, size_t count, transfer_step step)
{
    /* Must come before the step: reading 0 bytes returns 0, which would be taken for a hang-up
       below. */
    if (count == 0)
        return SP_OK;
    const ssize_t moved = step(fd, buffer, count);
    if (moved > 0)
        return (enum sp_return)moved;
    if (moved == 0)
        return fail_hung_up();
    /* Neither is a failure: nothing was moved, and a blocking caller goes on to poll. */
    return errno == EAGAIN || errno == EINTR ? SP_OK : fail_with_errno();
}

static enum sp_return transfer(struct sp_port *port, unsigned char *buffer, size_t count, transfer_step step)
{
    if (!port_is_open(port) || !buffer)
        return SP_ERR_ARG;
    return transfer_now(port->fd, buffer, count, step);
}

/* Moves bytes until all are moved or the deadline passes; the count moved, or a failure. */
static enum sp_return blocking_transfer(struct sp_port *port, unsigned char *buffer, size_t count,
                                        unsigned int timeout_ms, short ready_event, transfer_step step)
{
    if (!port_is_open(port) || !buffer)
        return SP_ERR_ARG;
    const struct deadline deadline = deadline_after(timeout_ms);
    size_t done = 0;
    while (done < count) {
        const enum sp_return moved = transfer_now(port->fd, buffer + done, count - done, step);
        if (moved < 0)
            return moved;
        done += (size_t)moved;
        struct pollfd poll_fd = {port->fd, ready_event, 0};
        /* Polls only after a step that moved nothing. Reading 10 bytes with 4 waiting takes the 4,
           finds no more on the next pass and then polls; if the time runs out, the result is 4. */
        if (done < count && moved == 0 && poll_until(&poll_fd, 1, &deadline) <= 0)
            break;
    }
    return (enum sp_return)done;
}

enum sp_return sp_blocking_read(struct sp_port *port, void *buf, size_t count, unsigned int timeout_ms)
{
    return blocking_transfer(port, buf, count, timeout_ms, POLLIN, read_step);
}

enum sp_return sp_nonblocking_read(struct sp_port *port, void *buf, size_t count)
{
    return transfer(port, buf, count, read_step);
}

enum sp_return sp_blocking_write(struct sp_port *port, const void *buf, size_t count, unsigned int timeout_ms)
{
    /* The cast drops const only to fit the shared signature; write_step() does not change the
       buffer. */
    return blocking_transfer(port, (unsigned char *)buf, count, timeout_ms, POLLOUT, write_step);
}

enum sp_return sp_nonblocking_write(struct sp_port *port, const void *buf, size_t count)
{
    return transfer(port, (unsigned char *)buf, count, write_step);
}

static enum sp_return queued_bytes(const struct sp_port *port, unsigned long request)
{
    int count = 0;
    if (!port_is_open(port))
        return SP_ERR_ARG;
    if (ioctl(port->fd, request, &count) != 0)
        return fail_with_errno();
    return (enum sp_return)count;
}

enum sp_return sp_input_waiting(struct sp_port *port)
{
    return queued_bytes(port, FIONREAD);
}

enum sp_return sp_output_waiting(struct sp_port *port)
{
    return queued_bytes(port, TIOCOUTQ);
}

enum sp_return sp_drain(struct sp_port *port)
{
    if (!port_is_open(port))
        return SP_ERR_ARG;
    /* A signal can interrupt the wait, which then starts again; there is no timeout here. */
    while (tcdrain(port->fd) != 0)
        if (errno != EINTR)
            return fail_with_errno();
    return SP_OK;
}

enum sp_return sp_flush(struct sp_port *port, enum sp_buffer buffers)
{
    /* Indexed by enum sp_buffer, whose values start at 1, so entry 0 is only a filler: SP_BUF_BOTH
       is 3 and gives TCIOFLUSH. */
    static const int QUEUES[] = {0, TCIFLUSH, TCOFLUSH, TCIOFLUSH};
    if (!port_is_open(port) || buffers < SP_BUF_INPUT || buffers > SP_BUF_BOTH)
        return SP_ERR_ARG;
    if (tcflush(port->fd, QUEUES[buffers]) != 0)
        return fail_with_errno();
    return SP_OK;
}
