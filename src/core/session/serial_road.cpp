#include "serial_road.h"

#include "core/model/term_model.h"
#include "core/session/info_timer.h"
#include "core/serial/serial_library.h"
#include "core/serial/serial_port.h"
#include "core/serial/serial_texts.h"
#include "core/term/terminal_emulator.h"

namespace {

struct PortParams
{
    QString name;
    int baudRate = SerialPort::kDefaultBaudRate;
};

PortParams paramsOf(const HostModel &host)
{
    PortParams params;
    for (const StoreMapEntry &entry : host.extraParams.value_or(StoreMap())) {
        if (entry.key.kind() != StoreValue::Kind::Text)
            continue;
        if (entry.key.toText() == QLatin1String(SerialRoad::kPortKey) && entry.value.kind() == StoreValue::Kind::Text)
            params.name = entry.value.toText();
        if (entry.key.toText() == QLatin1String(SerialRoad::kBaudRateKey) && entry.value.kind() == StoreValue::Kind::Int)
            params.baudRate = int(entry.value.toInt());
    }
    return params;
}

void fail(TermModel &model, const QString &text)
{
    model.print(text);
    model.status.set(TermModel::kDisconnected);
}

} // namespace

void SerialRoad::open(TermModel &model)
{
    const PortParams params = paramsOf(*model.host);
    if (params.name.isEmpty()) {
        fail(model, SerialTexts::emptyPortName());
        return;
    }
    const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
    if (!library) {
        fail(model, SerialTexts::setupFailed(library.error()));
        return;
    }
    Result<std::unique_ptr<SerialPort>> port = SerialPort::open(library.value(), params.name, params.baudRate);
    if (!port) {
        fail(model, port.error());
        return;
    }
    model.serialPort = std::move(port).value();
    wire(model);
    model.print(SerialTexts::connected(params.name, params.baudRate));
    model.status.set(TermModel::kConnected);
    model.sshClient = nullptr;
    model.hasShell = false;
    model.hasSftp = false;
    model.monitorTimer.reset();
    model.serialPort->startReading();
}

void SerialRoad::wire(TermModel &model)
{
    SerialPort *port = model.serialPort.get();
    model.terminal.setResizeCallback({});
    model.terminal.setOutputCallback([&model, port](QByteArrayView bytes) {
        if (const Status written = port->write(bytes.toByteArray()); !written)
            model.print(SerialTexts::writeFailed(written.error()));
    });
    // Each chunk on its own: a character split between two chunks shows as replacement characters.
    QObject::connect(port, &SerialPort::received, port,
                     [&model](const QByteArray &chunk) { model.terminal.writeText(QString::fromUtf8(chunk)); });
    QObject::connect(port, &SerialPort::readFailed, port, [&model](const QString &error) {
        fail(model, SerialTexts::readFailed(error));
    });
    QObject::connect(port, &SerialPort::ended, port, [&model] { fail(model, SerialTexts::disconnected()); });
    QObject::connect(port, &SerialPort::writeFailed, port,
                     [&model](const QString &error) { model.print(SerialTexts::writeFailed(error)); });
}
