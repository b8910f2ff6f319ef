#include "last_error.h"
#include "serial_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

/* Windows refuses a second open of a COM port with ERROR_ACCESS_DENIED (5). Ports here behave the same,
 * through an exclusive lock, so that a port held by another program can be tested. */
enum { ACCESS_DENIED = 5 };
static const char HELD_MESSAGE[] = "Access is denied: the port is held by another program";

static int access_flags(enum sp_mode flags)
{
    switch (flags) {
    case SP_MODE_READ:
        return O_RDONLY;
    case SP_MODE_WRITE:
        return O_WRONLY;
    case SP_MODE_READ_WRITE:
        return O_RDWR;
    }
    return -1;
}

static enum sp_return close_after_failure(int fd, enum sp_return failure)
{
    close(fd);
    return failure;
}

/* Raw 8-bit bytes, no echo, no line editing: what a serial line carries. */
static enum sp_return make_raw(int fd)
{
    struct termios settings;
    if (tcgetattr(fd, &settings) != 0)
        return fail_with_errno();
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        return fail_with_errno();
    return SP_OK;
}

enum sp_return sp_open(struct sp_port *port, enum sp_mode flags)
{
    const int access = access_flags(flags);
    if (!port || port_is_open(port) || access < 0)
        return SP_ERR_ARG;
    /* Non-blocking throughout: the blocking calls wait with poll() and so can time out. */
    const int fd = open(port->name, access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail_with_errno();
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return close_after_failure(fd, fail_with(ACCESS_DENIED, HELD_MESSAGE));
    const enum sp_return raw = make_raw(fd);
    if (raw != SP_OK)
        return close_after_failure(fd, raw);
    port->fd = fd;
    return SP_OK;
}

enum sp_return sp_close(struct sp_port *port)
{
    if (!port_is_open(port))
        return SP_ERR_ARG;
    const int fd = port->fd;
    port->fd = -1;
    if (close(fd) != 0)
        return fail_with_errno();
    return SP_OK;
}
