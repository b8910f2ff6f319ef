#include "serial_port.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static enum sp_return new_port(const char *name, struct sp_port **port_ptr)
{
    struct sp_port *port = calloc(1, sizeof *port);
    char *copy = strdup(name);
    if (!port || !copy) {
        free(port);
        free(copy);
        return SP_ERR_MEM;
    }
    port->name = copy;
    port->fd = -1;
    port->rts = SP_RTS_ON;
    port->dtr = SP_DTR_ON;
    *port_ptr = port;
    return SP_OK;
}

bool port_is_open(const struct sp_port *port)
{
    return port && port->fd >= 0;
}

/* Any name gives a handle. A name with no device behind it fails at sp_open with the system's "not found"
 * code, 2, which is the case the application reports by that code. */
enum sp_return sp_get_port_by_name(const char *portname, struct sp_port **port_ptr)
{
    if (!port_ptr)
        return SP_ERR_ARG;
    *port_ptr = NULL;
    /* As the real library: it knows devices only by their names under /dev. */
    if (!portname || strncmp(portname, "/dev/", 5) != 0)
        return SP_ERR_ARG;
    return new_port(portname, port_ptr);
}

enum sp_return sp_copy_port(const struct sp_port *port, struct sp_port **copy_ptr)
{
    if (!copy_ptr)
        return SP_ERR_ARG;
    *copy_ptr = NULL;
    if (!port)
        return SP_ERR_ARG;
    return new_port(port->name, copy_ptr);
}

void sp_free_port(struct sp_port *port)
{
    if (!port)
        return;
    if (port_is_open(port))
        close(port->fd);
    free(port->name);
    free(port);
}

char *sp_get_port_name(const struct sp_port *port)
{
    return port ? port->name : NULL;
}

/* Ptys are not enumerated: the tests that use them know their paths. */
enum sp_return sp_list_ports(struct sp_port ***list_ptr)
{
    if (!list_ptr)
        return SP_ERR_ARG;
    *list_ptr = calloc(1, sizeof **list_ptr);
    return *list_ptr ? SP_OK : SP_ERR_MEM;
}

void sp_free_port_list(struct sp_port **ports)
{
    if (!ports)
        return;
    for (struct sp_port **port = ports; *port; ++port)
        sp_free_port(*port);
    free(ports);
}
