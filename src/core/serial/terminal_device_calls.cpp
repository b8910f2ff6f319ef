/*
 * Carries out the calls of a SerialLibrary with POSIX open, termios, poll, read and write, and
 * hands them out as one shared table; without Unix the table is null. A port is made from a name,
 * opened, and given its settings from a Config; an event set then takes a copy of its descriptor
 * for waitFor to poll. A system call that fails leaves its errno with failed(), in a per-thread
 * variable that lastErrorCode and lastErrorMessage read afterwards, so they have to be asked on
 * the thread that saw the failure.
 */
#include "terminal_device_calls.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>

struct SerialLibrary::Port
{
    QByteArray path;
    // -1 while closed; closePort relies on it to know whether there is anything to close.
    int fd = -1;
};

struct SerialLibrary::Config
{
    // The setters below only fill in these fields, unchecked; values are judged and reach the
    // device in setConfig.
    int baudRate = 9600;
    int bits = 8;
    int stopBits = 1;
    int parity = SerialLibrary::kParityNone;
};

struct SerialLibrary::EventSet
{
    // A copy of the port's descriptor, so the set has to be filled after openPort and again after
    // a reopening. poll skips a negative descriptor, so a set without a port just waits out its
    // time.
    int fd = -1;
};

namespace {

using Port = SerialLibrary::Port;
using Config = SerialLibrary::Config;
using EventSet = SerialLibrary::EventSet;

// As libserialport: the last failure is kept per thread.
thread_local int t_lastError = 0;

// termios takes its own constants and not plain numbers, so a rate that is not listed here is
// refused by setConfig.
constexpr std::array<std::pair<int, speed_t>, 22> kSpeeds{{
    {50, B50},           {75, B75},         {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
    {921600, B921600},   {1000000, B1000000},
}};

// Stores the code and returns the failure value in one step, so callers can write "return
// failed(errno)" before another call changes errno.
int failed(int code)
{
    t_lastError = code;
    return SerialLibrary::kErrorFail;
}

QString reason(int code)
{
    switch (code) {
    case EIO:
        return QStringLiteral("设备读写出错（线路可能已断开）");
    case EBADF:
        return QStringLiteral("设备未打开");
    case EINVAL:
        return QStringLiteral("设备不支持此设置");
    case ENOTTY:
        return QStringLiteral("不是终端设备");
    case EACCES:
    case EPERM:
        return QStringLiteral("权限不足");
    case EBUSY:
        return QStringLiteral("设备被占用");
    case ENOENT:
        return QStringLiteral("设备不存在");
    default:
        return QStringLiteral("系统错误，错误码: %1").arg(code);
    }
}

// Does not touch the device: a wrong name shows up only in openPort. The caller owns the new port
// and gives it back through freePort.
int getPortByName(const char *name, Port **port)
{
    *port = new Port{QByteArray(name)};
    return SerialLibrary::kOk;
}

// Frees the record alone and leaves the descriptor as it is, so closePort comes first.
void freePort(Port *port)
{
    delete port;
}

int openPort(Port *port, int)
{
    // O_NOCTTY keeps the device from becoming this process's controlling terminal, O_NONBLOCK lets
    // open, read and write return at once instead of waiting for the line, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd = ::open(port->path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    // Held for this session alone, as libserialport holds the ports it opens.
    ::ioctl(fd, TIOCEXCL);
    port->fd = fd;
    return SerialLibrary::kOk;
}

int closePort(Port *port)
{
    if (port->fd >= 0)
        ::close(port->fd);
    // Makes a second close do nothing; the old number may by then belong to another open file.
    port->fd = -1;
    return SerialLibrary::kOk;
}

int lastErrorCode()
{
    return t_lastError;
}

// The UTF-8 bytes live only until the end of the statement, so the caller gets a copy made with
// strdup, to be released through freeErrorMessage, whose std::free matches it.
char *lastErrorMessage()
{
    return strdup(reason(t_lastError).toUtf8().constData());
}

void freeErrorMessage(char *message)
{
    std::free(message);
}

int newConfig(Config **config)
{
    *config = new Config;
    return SerialLibrary::kOk;
}

void freeConfig(Config *config)
{
    delete config;
}

int setBaudRate(Config *config, int baudRate)
{
    config->baudRate = baudRate;
    return SerialLibrary::kOk;
}

int setBits(Config *config, int bits)
{
    config->bits = bits;
    return SerialLibrary::kOk;
}

int setStopBits(Config *config, int stopBits)
{
    config->stopBits = stopBits;
    return SerialLibrary::kOk;
}

int setParity(Config *config, int parity)
{
    config->parity = parity;
    return SerialLibrary::kOk;
}

int setConfig(Port *port, const Config *config)
{
    const auto speed = std::find_if(kSpeeds.begin(), kSpeeds.end(),
                                    [config](const auto &entry) { return entry.first == config->baudRate; });
    // Everything is checked before the device is touched, so a refused configuration leaves its
    // settings unchanged.
    if (speed == kSpeeds.end() || config->parity != SerialLibrary::kParityNone || config->bits < 5 || config->bits > 8)
        return failed(EINVAL);
    termios settings{};
    // Starts from the device's present settings, so what is not set below, such as flow control by
    // hardware, is carried over.
    if (::tcgetattr(port->fd, &settings) != 0)
        return failed(errno);
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, speed->second);
    ::cfsetospeed(&settings, speed->second);
    constexpr std::array<tcflag_t, 4> kSizes{CS5, CS6, CS7, CS8};
    // Has to follow cfmakeraw, which picks eight bits itself. The size is cleared and then chosen
    // by index: 7 bits gives kSizes[2], which is CS7. CLOCAL ignores the modem lines and CREAD
    // turns the receiver on.
    settings.c_cflag = (settings.c_cflag & ~(CSIZE | CSTOPB | PARENB)) | kSizes[size_t(config->bits - 5)]
        | (config->stopBits == 2 ? CSTOPB : 0) | CLOCAL | CREAD;
    if (::tcsetattr(port->fd, TCSANOW, &settings) != 0)
        return failed(errno);
    return SerialLibrary::kOk;
}

// May take fewer bytes than offered; 0 means that none went out for now and the caller can try
// again with the same bytes.
int nonblockingWrite(Port *port, const void *bytes, size_t count)
{
    const ssize_t written = ::write(port->fd, bytes, count);
    if (written >= 0)
        return int(written);
    return errno == EAGAIN || errno == EINTR ? 0 : failed(errno);
}

int nonblockingRead(Port *port, void *bytes, size_t count)
{
    const ssize_t read = ::read(port->fd, bytes, count);
    if (read >= 0)
        return int(read);
    // No data yet gives 0, just as the end of the line does above, so SerialReader needs its count
    // of early wakes to tell a hung-up line from a quiet one.
    return errno == EAGAIN || errno == EINTR ? 0 : failed(errno);
}

int inputWaiting(Port *port)
{
    int count = 0;
    if (::ioctl(port->fd, FIONREAD, &count) != 0)
        return failed(errno);
    return count;
}

int newEventSet(EventSet **events)
{
    *events = new EventSet;
    return SerialLibrary::kOk;
}

// A set watches one port, for input and for errors alike: poll reports both.
int addPortEvents(EventSet *events, const Port *port, int)
{
    events->fd = port->fd;
    return SerialLibrary::kOk;
}

int waitFor(EventSet *events, unsigned int timeoutMs)
{
    pollfd watched{events->fd, POLLIN, 0};
    // A timeout and a signal both count as success, so the result does not say that input is
    // there; SerialReader asks inputWaiting after each successful wait.
    if (::poll(&watched, 1, int(timeoutMs)) < 0 && errno != EINTR)
        return failed(errno);
    return SerialLibrary::kOk;
}

void freeEventSet(EventSet *events)
{
    delete events;
}

} // namespace

std::shared_ptr<const SerialLibrary> terminalDeviceCalls()
{
    // Built on the first call and shared from then on. The calls are matched by position, so their
    // order has to stay that of the table fromCalls takes.
    static const std::shared_ptr<const SerialLibrary> calls = SerialLibrary::fromCalls({
        getPortByName, freePort, openPort, closePort, lastErrorCode, lastErrorMessage, freeErrorMessage, newConfig,
        freeConfig, setBaudRate, setBits, setStopBits, setParity, setConfig, nonblockingWrite, nonblockingRead,
        inputWaiting, newEventSet, addPortEvents, waitFor, freeEventSet,
    });
    return calls;
}

bool isCharacterDevice(const QString &path)
{
    struct stat status{};
    // A path that cannot be looked up, for instance a missing one, gives false as well.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

#else

std::shared_ptr<const SerialLibrary> terminalDeviceCalls()
{
    return nullptr;
}

bool isCharacterDevice(const QString &)
{
    return false;
}

#endif
