/*
 * Loads the serial library at run time and fills a table of function pointers through which
 * callers reach it. load() tries the candidate names in order, and the first one that loads must
 * supply every call, or the whole load fails. The same table can be supplied ready-made through
 * fromCalls(), so users of the class need not know where the calls come from. Callers get a shared
 * const object, and errorText() turns its result codes into messages.
 */
#include "serial_library.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

const char *const kPathVariable = "LIBSERIALPORT_PATH";
const QString kDefaultName = QStringLiteral("serialport");
constexpr int kSoVersion = 0;
const QString kNotLoaded = QStringLiteral("无法加载串口库 libserialport: %1");
const QString kMissingCall = QStringLiteral("串口库 libserialport（%1）缺少函数 %2");
const QString kInvalidArgument = QStringLiteral("参数无效");
const QString kOutOfMemory = QStringLiteral("内存不足");
const QString kNotSupported = QStringLiteral("串口不支持此操作");
const QString kUnknownFailure = QStringLiteral("串口库出错，错误码: %1");

// A negative version means that the name is tried without one.
struct Candidate
{
    QString fileName;
    int version;
};

// A folder may hold the library under its Unix name (libserialport.so.0) or its Windows one (serialport.dll);
// QLibrary adds prefix and suffix.
std::vector<Candidate> candidates()
{
    const QString configured = qEnvironmentVariable(kPathVariable);
    // A configured path that is not an existing folder is taken as the library file itself, and no
    // default name is tried after it.
    if (!configured.isEmpty() && !QFileInfo(configured).isDir())
        return {{configured, -1}};
    const QString base = configured.isEmpty() ? kDefaultName : QDir(configured).filePath(kDefaultName);
    // With the variable set to /opt/sp the base is /opt/sp/serialport. On Linux that is tried as
    // libserialport.so.0 first and then as libserialport.so, which is often present only with
    // development packages.
    return {{base, kSoVersion}, {base, -1}};
}

template <typename Function>
bool resolveInto(QLibrary &library, const char *symbol, Function &function)
{
    // The cast trusts the field's declared type, so each signature in Api must match the
    // library's; a mismatch shows up neither here nor at compile time.
    function = reinterpret_cast<Function>(library.resolve(symbol));
    return function != nullptr;
}

} // namespace

SerialLibrary::SerialLibrary(const QString &fileName, int version)
{
    if (version < 0)
        m_library.setFileName(fileName);
    else
        m_library.setFileNameAndVersion(fileName, version);
}

Result<std::shared_ptr<const SerialLibrary>> SerialLibrary::load()
{
    QString errors;
    for (const Candidate &candidate : candidates()) {
        // The constructor is private, which rules out std::make_shared.
        std::shared_ptr<SerialLibrary> library(new SerialLibrary(candidate.fileName, candidate.version));
        if (!library->m_library.load()) {
            // The reasons are joined with "; ", so the final message covers each candidate that
            // was tried.
            errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) + library->m_library.errorString();
            continue;
        }
        const Status resolved = library->resolve();
        // A library that loads but lacks a call ends the search, so the user learns which function
        // is missing instead of getting a general load error.
        if (!resolved)
            return Result<std::shared_ptr<const SerialLibrary>>::failure(resolved.error());
        return std::shared_ptr<const SerialLibrary>(std::move(library));
    }
    return Result<std::shared_ptr<const SerialLibrary>>::failure(kNotLoaded.arg(errors));
}

std::shared_ptr<const SerialLibrary> SerialLibrary::fromCalls(const Api &api)
{
    // m_library gets no file name here; only the table is used.
    return std::shared_ptr<const SerialLibrary>(new SerialLibrary(api));
}

Status SerialLibrary::resolve()
{
    // Keeps the first missing symbol only. The remaining lookups still run, but the name reported
    // stays the first in the list below.
    const char *missing = nullptr;
    const auto need = [this, &missing](const char *symbol, auto &function) {
        if (!resolveInto(m_library, symbol, function) && !missing)
            missing = symbol;
    };
    need("sp_get_port_by_name", m_api.getPortByName);
    need("sp_free_port", m_api.freePort);
    need("sp_open", m_api.open);
    need("sp_close", m_api.close);
    need("sp_last_error_code", m_api.lastErrorCode);
    need("sp_last_error_message", m_api.lastErrorMessage);
    need("sp_free_error_message", m_api.freeErrorMessage);
    need("sp_new_config", m_api.newConfig);
    need("sp_free_config", m_api.freeConfig);
    need("sp_set_config_baudrate", m_api.setConfigBaudrate);
    need("sp_set_config_bits", m_api.setConfigBits);
    need("sp_set_config_stopbits", m_api.setConfigStopbits);
    need("sp_set_config_parity", m_api.setConfigParity);
    need("sp_set_config", m_api.setConfig);
    need("sp_nonblocking_write", m_api.nonblockingWrite);
    need("sp_nonblocking_read", m_api.nonblockingRead);
    need("sp_input_waiting", m_api.inputWaiting);
    need("sp_new_event_set", m_api.newEventSet);
    need("sp_add_port_events", m_api.addPortEvents);
    need("sp_wait", m_api.wait);
    need("sp_free_event_set", m_api.freeEventSet);
    if (missing)
        return Status::failure(kMissingCall.arg(m_library.fileName(), QLatin1String(missing)));
    return {};
}

QString SerialLibrary::errorText(int result) const
{
    switch (result) {
    case kErrorFail: {
        // The library allocates this string, so it is copied into a QString and then returned to
        // the library's own free function.
        char *message = m_api.lastErrorMessage();
        const QString text = QString::fromLocal8Bit(message).trimmed();
        m_api.freeErrorMessage(message);
        return text;
    }
    case kErrorArg:
        return kInvalidArgument;
    case kErrorMem:
        return kOutOfMemory;
    case kErrorSupp:
        return kNotSupported;
    // Takes codes outside the known set and shows the number, so that the message is not empty.
    default:
        return kUnknownFailure.arg(result);
    }
}
