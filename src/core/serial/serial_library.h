#pragma once

#include "base/result.h"

#include <QLibrary>
#include <QString>

#include <memory>

// The libserialport calls a serial session uses, resolved when the first port opens so that the program runs
// without the library. The library comes from LIBSERIALPORT_PATH (the library file, or a folder that holds
// it) or else from the system's search path under its default name.
class SerialLibrary
{
public:
    struct Port;
    struct Config;
    struct EventSet;

    // Values of the library's interface.
    static constexpr int kOk = 0;
    static constexpr int kErrorArg = -1;
    static constexpr int kErrorFail = -2;
    static constexpr int kErrorMem = -3;
    static constexpr int kErrorSupp = -4;
    static constexpr int kModeReadWrite = 3;
    static constexpr int kParityNone = 0;
    static constexpr int kEventRxReady = 1;
    static constexpr int kEventError = 4;

    struct Api
    {
        int (*getPortByName)(const char *name, Port **port);
        void (*freePort)(Port *port);
        int (*open)(Port *port, int mode);
        int (*close)(Port *port);
        int (*lastErrorCode)();
        char *(*lastErrorMessage)();
        void (*freeErrorMessage)(char *message);
        int (*newConfig)(Config **config);
        void (*freeConfig)(Config *config);
        int (*setConfigBaudrate)(Config *config, int baudRate);
        int (*setConfigBits)(Config *config, int bits);
        int (*setConfigStopbits)(Config *config, int stopBits);
        int (*setConfigParity)(Config *config, int parity);
        int (*setConfig)(Port *port, const Config *config);
        int (*nonblockingWrite)(Port *port, const void *bytes, size_t count);
        int (*nonblockingRead)(Port *port, void *bytes, size_t count);
        int (*inputWaiting)(Port *port);
        int (*newEventSet)(EventSet **events);
        int (*addPortEvents)(EventSet *events, const Port *port, int mask);
        int (*wait)(EventSet *events, unsigned int timeoutMs);
        void (*freeEventSet)(EventSet *events);
    };

    static Result<std::shared_ptr<const SerialLibrary>> load();
    // Calls made by the program itself rather than by a loaded library.
    static std::shared_ptr<const SerialLibrary> fromCalls(const Api &api);

    const Api &api() const { return m_api; }
    // Why a call that returned `result` failed. The library keeps the last error per thread, so ask on the
    // thread that made the call, right after it.
    QString errorText(int result) const;

private:
    explicit SerialLibrary(const QString &fileName, int version);
    explicit SerialLibrary(const Api &api) : m_api(api) {}
    Status resolve();

    QLibrary m_library;
    Api m_api{};
};
