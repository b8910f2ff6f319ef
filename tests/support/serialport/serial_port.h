/* What the stand-in's opaque libserialport handles hold. A port is a pty device path and, while open, its
 * file descriptor; a pty has no modem lines, so the RTS and DTR states asked for are only remembered. */
#pragma once

#include <libserialport.h>

#include <stdbool.h>

struct sp_port {
    char *name;
    int fd;
    enum sp_rts rts;
    enum sp_dtr dtr;
};

/* Every field starts "leave alone" (-1 or the *_INVALID value), the way sp_set_config reads it. */
struct sp_port_config {
    int baudrate;
    int bits;
    enum sp_parity parity;
    int stopbits;
    enum sp_rts rts;
    enum sp_cts cts;
    enum sp_dtr dtr;
    enum sp_dsr dsr;
    enum sp_xonxoff xon_xoff;
};

struct sp_port_config unset_config(void);
bool port_is_open(const struct sp_port *port);
