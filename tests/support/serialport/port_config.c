/*
 * Translates between libserialport configurations and the termios settings of an open port.
 * sp_get_config() reads the port's termios and fills in every field; sp_set_config() goes the
 * other way, changing only the fields that hold a value. The calls for a single setting build a
 * mostly unset configuration and pass it through sp_set_config(), so there is one path to the
 * device. RTS and DTR states that termios cannot hold are kept in the port itself.
 */
#include "last_error.h"
#include "serial_port.h"

#include <stdlib.h>
#include <termios.h>

struct speed {
    int baudrate;
    speed_t code;
};

/* Searched both ways: by code when reading a port, by number when setting one. The codes are
   termios constants that need not equal the number, so a further speed needs a row here to be
   known at all. */
static const struct speed SPEEDS[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};
enum { SPEED_COUNT = sizeof SPEEDS / sizeof SPEEDS[0] };

/* Indexed by data bits minus FIRST_BITS, so the order matters: 7 bits is index 2, CS7. */
static const tcflag_t CHARACTER_SIZES[] = {CS5, CS6, CS7, CS8};
enum { FIRST_BITS = 5, SIZE_COUNT = sizeof CHARACTER_SIZES / sizeof CHARACTER_SIZES[0] };

struct sp_port_config unset_config(void)
{
    /* The values are positional and must follow the field order of struct sp_port_config. */
    const struct sp_port_config config = {
        -1, -1, SP_PARITY_INVALID, -1, SP_RTS_INVALID, SP_CTS_INVALID, SP_DTR_INVALID, SP_DSR_INVALID,
        SP_XONXOFF_INVALID,
    };
    return config;
}

enum sp_return sp_new_config(struct sp_port_config **config_ptr)
{
    if (!config_ptr)
        return SP_ERR_ARG;
    *config_ptr = malloc(sizeof **config_ptr);
    /* On failure the caller's pointer has already been set to null. */
    if (!*config_ptr)
        return SP_ERR_MEM;
    **config_ptr = unset_config();
    return SP_OK;
}

void sp_free_config(struct sp_port_config *config)
{
    free(config);
}

/* Every field has a getter and a setter of one form; only the check of a new value differs. */
#define CONFIG_FIELD(field, type, valid)                                                                 \
    enum sp_return sp_get_config_##field(const struct sp_port_config *config, type *field##_ptr)           \
    {                                                                                                     \
        if (!config || !field##_ptr)                                                                      \
            return SP_ERR_ARG;                                                                            \
        *field##_ptr = config->field;                                                                     \
        return SP_OK;                                                                                     \
    }                                                                                                     \
    enum sp_return sp_set_config_##field(struct sp_port_config *config, type value)                       \
    {                                                                                                     \
        if (!config || !(valid))                                                                          \
            return SP_ERR_ARG;                                                                            \
        config->field = value;                                                                            \
        return SP_OK;                                                                                     \
    }

/* The checks see the setter's argument as "value". They also refuse the "leave alone" values, so a
   field that has been set can be changed through its setter but not unset again. */
CONFIG_FIELD(baudrate, int, value > 0)
CONFIG_FIELD(bits, int, value >= FIRST_BITS && value <= 8)
CONFIG_FIELD(parity, enum sp_parity, value >= SP_PARITY_NONE && value <= SP_PARITY_SPACE)
CONFIG_FIELD(stopbits, int, value == 1 || value == 2)
CONFIG_FIELD(rts, enum sp_rts, value >= SP_RTS_OFF && value <= SP_RTS_FLOW_CONTROL)
CONFIG_FIELD(cts, enum sp_cts, value >= SP_CTS_IGNORE && value <= SP_CTS_FLOW_CONTROL)
CONFIG_FIELD(dtr, enum sp_dtr, value >= SP_DTR_OFF && value <= SP_DTR_FLOW_CONTROL)
CONFIG_FIELD(dsr, enum sp_dsr, value >= SP_DSR_IGNORE && value <= SP_DSR_FLOW_CONTROL)
CONFIG_FIELD(xon_xoff, enum sp_xonxoff, value >= SP_XONXOFF_DISABLED && value <= SP_XONXOFF_INOUT)

enum sp_return sp_set_config_flowcontrol(struct sp_port_config *config, enum sp_flowcontrol flowcontrol)
{
    if (!config || flowcontrol < SP_FLOWCONTROL_NONE || flowcontrol > SP_FLOWCONTROL_DTRDSR)
        return SP_ERR_ARG;
    /* Each choice writes all five fields, so picking one kind of flow control switches the others
       off. SP_FLOWCONTROL_RTSCTS, for example, gives RTS and CTS flow control, DTR on, DSR ignored
       and XON/XOFF disabled. */
    config->xon_xoff = flowcontrol == SP_FLOWCONTROL_XONXOFF ? SP_XONXOFF_INOUT : SP_XONXOFF_DISABLED;
    config->rts = flowcontrol == SP_FLOWCONTROL_RTSCTS ? SP_RTS_FLOW_CONTROL : SP_RTS_ON;
    config->cts = flowcontrol == SP_FLOWCONTROL_RTSCTS ? SP_CTS_FLOW_CONTROL : SP_CTS_IGNORE;
    config->dtr = flowcontrol == SP_FLOWCONTROL_DTRDSR ? SP_DTR_FLOW_CONTROL : SP_DTR_ON;
    config->dsr = flowcontrol == SP_FLOWCONTROL_DTRDSR ? SP_DSR_FLOW_CONTROL : SP_DSR_IGNORE;
    return SP_OK;
}

static int baudrate_of(speed_t code)
{
    for (int i = 0; i < SPEED_COUNT; ++i)
        if (SPEEDS[i].code == code)
            return SPEEDS[i].baudrate;
    /* The same value as "leave alone": a configuration read from a port with an unlisted speed can
       be written back without touching that speed. */
    return -1;
}

static enum sp_parity parity_of(tcflag_t flags)
{
    if (!(flags & PARENB))
        return SP_PARITY_NONE;
    /* With CMSPAR the parity bit is constant and PARODD picks its level: set means mark, clear
       means space. */
    if (flags & CMSPAR)
        return flags & PARODD ? SP_PARITY_MARK : SP_PARITY_SPACE;
    return flags & PARODD ? SP_PARITY_ODD : SP_PARITY_EVEN;
}

static enum sp_xonxoff xon_xoff_of(tcflag_t flags)
{
    /* IXOFF throttles the sender when our input fills up, IXON makes our output obey the other
       end; hence "in" and "out". */
    const bool in = flags & IXOFF;
    const bool out = flags & IXON;
    if (in && out)
        return SP_XONXOFF_INOUT;
    return in ? SP_XONXOFF_IN : out ? SP_XONXOFF_OUT : SP_XONXOFF_DISABLED;
}

enum sp_return sp_get_config(struct sp_port *port, struct sp_port_config *config)
{
    struct termios settings;
    if (!port_is_open(port) || !config)
        return SP_ERR_ARG;
    if (tcgetattr(port->fd, &settings) != 0)
        return fail_with_errno();
    const bool rtscts = settings.c_cflag & CRTSCTS;
    config->baudrate = baudrate_of(cfgetospeed(&settings));
    /* The size is a field of several bits, so it is compared whole under CSIZE rather than tested
       bit by bit. CS8 matches at index 3 and gives 5 + 3 = 8. */
    for (int i = 0; i < SIZE_COUNT; ++i)
        if ((settings.c_cflag & CSIZE) == CHARACTER_SIZES[i])
            config->bits = FIRST_BITS + i;
    config->parity = parity_of(settings.c_cflag);
    config->stopbits = settings.c_cflag & CSTOPB ? 2 : 1;
    /* Termios only tells whether RTS/CTS flow control is on; otherwise the state last remembered
       in the port is reported. */
    config->rts = rtscts ? SP_RTS_FLOW_CONTROL : port->rts;
    config->cts = rtscts ? SP_CTS_FLOW_CONTROL : SP_CTS_IGNORE;
    config->dtr = port->dtr;
    /* Fixed, because apply_flow() refuses DSR flow control. */
    config->dsr = SP_DSR_IGNORE;
    config->xon_xoff = xon_xoff_of(settings.c_iflag);
    return SP_OK;
}

static enum sp_return apply_baudrate(struct termios *settings, int baudrate)
{
    /* Unset, so the speed already in the settings stays. */
    if (baudrate < 0)
        return SP_OK;
    for (int i = 0; i < SPEED_COUNT; ++i) {
        if (SPEEDS[i].baudrate != baudrate)
            continue;
        cfsetispeed(settings, SPEEDS[i].code);
        cfsetospeed(settings, SPEEDS[i].code);
        return SP_OK;
    }
    /* A positive speed without a row in the table, such as 12345, ends here with the settings
       unchanged. */
    return SP_ERR_SUPP;
}

static void apply_frame(struct termios *settings, const struct sp_port_config *config)
{
    /* Indexed by enum sp_parity in the order none, odd, even, mark, space: SP_PARITY_EVEN is 2 and
       gives PARENB alone. */
    static const tcflag_t PARITY_FLAGS[] = {0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR, PARENB | CMSPAR};
    /* The old size is cleared first, as or-ing a new one onto it could yield a third size. The
       index relies on bits being 5 to 8, which the setter ensures. */
    if (config->bits >= 0)
        settings->c_cflag = (settings->c_cflag & ~CSIZE) | CHARACTER_SIZES[config->bits - FIRST_BITS];
    if (config->parity != SP_PARITY_INVALID)
        settings->c_cflag = (settings->c_cflag & ~(PARENB | PARODD | CMSPAR)) | PARITY_FLAGS[config->parity];
    if (config->stopbits >= 0)
        settings->c_cflag = config->stopbits == 2 ? settings->c_cflag | CSTOPB : settings->c_cflag & ~CSTOPB;
}

static void set_flag(tcflag_t *flags, tcflag_t flag, bool on)
{
    *flags = on ? *flags | flag : *flags & ~flag;
}

/* Linux has RTS/CTS flow control as one flag and no DTR/DSR flow control at all. */
static enum sp_return apply_flow(struct termios *settings, const struct sp_port_config *config)
{
    if (config->dtr == SP_DTR_FLOW_CONTROL || config->dsr == SP_DSR_FLOW_CONTROL)
        return SP_ERR_SUPP;
    /* RTS and CTS steer the same flag. When both are set, CTS is applied last and decides;
       sp_set_config_flowcontrol() always gives the two matching values. */
    if (config->rts != SP_RTS_INVALID)
        set_flag(&settings->c_cflag, CRTSCTS, config->rts == SP_RTS_FLOW_CONTROL);
    if (config->cts != SP_CTS_INVALID)
        set_flag(&settings->c_cflag, CRTSCTS, config->cts == SP_CTS_FLOW_CONTROL);
    if (config->xon_xoff != SP_XONXOFF_INVALID) {
        /* The enum works as a bit mask: SP_XONXOFF_INOUT contains both the IN and the OUT bit and
           so turns on both flags. */
        set_flag(&settings->c_iflag, IXOFF, config->xon_xoff & SP_XONXOFF_IN);
        set_flag(&settings->c_iflag, IXON, config->xon_xoff & SP_XONXOFF_OUT);
    }
    return SP_OK;
}

enum sp_return sp_set_config(struct sp_port *port, const struct sp_port_config *config)
{
    struct termios settings;
    if (!port_is_open(port) || !config)
        return SP_ERR_ARG;
    /* Starting from the current settings is what lets unset fields keep their present values. */
    if (tcgetattr(port->fd, &settings) != 0)
        return fail_with_errno();
    /* The steps that can refuse a value work on the local copy and come before tcsetattr(), so an
       unsupported speed or flow control leaves the port as it was. */
    enum sp_return result = apply_baudrate(&settings, config->baudrate);
    if (result == SP_OK)
        result = apply_flow(&settings, config);
    if (result != SP_OK)
        return result;
    apply_frame(&settings, config);
    if (tcsetattr(port->fd, TCSANOW, &settings) != 0)
        return fail_with_errno();
    /* Remembered only once the device has taken the settings, so a failed call does not alter what
       sp_get_config() reports. */
    if (config->rts != SP_RTS_INVALID)
        port->rts = config->rts;
    if (config->dtr != SP_DTR_INVALID)
        port->dtr = config->dtr;
    return SP_OK;
}

/* The one-setting calls on a port: a configuration with only that field set, applied at once. */
#define PORT_SETTING(field, type)                                                                        \
    enum sp_return sp_set_##field(struct sp_port *port, type value)                                       \
    {                                                                                                     \
        struct sp_port_config config = unset_config();                                                    \
        const enum sp_return result = sp_set_config_##field(&config, value);                              \
        return result == SP_OK ? sp_set_config(port, &config) : result;                                   \
    }

/* A bad value is refused before the port is looked at. The flow control call differs from the rest
   in that its setter fills five fields. */
PORT_SETTING(baudrate, int)
PORT_SETTING(bits, int)
PORT_SETTING(parity, enum sp_parity)
PORT_SETTING(stopbits, int)
PORT_SETTING(flowcontrol, enum sp_flowcontrol)
