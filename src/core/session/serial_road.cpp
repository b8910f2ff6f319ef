/*
 * Opens the serial port of a host and connects it with the terminal. open() goes through settings,
 * library and port in turn, and each failure prints its reason and marks the session failed. Once
 * the port is open, wire() sets up both directions before reading starts. After that, read errors
 * and the end of the line go through end(), while write errors are only printed and the session
 * goes on.
 */
#include "serial_road.h"

#include "term_output_pipeline.h"
#include "utf8_stream_decoder.h"
#include "core/model/serial_params.h"
#include "core/model/term_model.h"
#include "core/serial/serial_library.h"
#include "core/serial/serial_port.h"
#include "core/serial/serial_texts.h"
#include "core/term/terminal_emulator.h"

namespace {

void fail(TermModel &model, const QString &text)
{
    model.print(text);
    model.markFailed();
}

void end(TermModel &model, const QString &text)
{
    model.print(text);
    model.markEnded();
}

} // namespace

void SerialRoad::open(TermModel &model)
{
    const SerialParams params = SerialParams::of(model.host->extraParams);
    const int baudRate = int(params.baudRate.value_or(SerialPort::kDefaultBaudRate));
    if (params.port.isEmpty()) {
        fail(model, SerialTexts::emptyPortName());
        return;
    }
    const Result<std::shared_ptr<const SerialLibrary>> library = SerialLibrary::load();
    if (!library) {
        fail(model, SerialTexts::setupFailed(library.error()));
        return;
    }
    Result<std::unique_ptr<SerialPort>> port = SerialPort::open(library.value(), params.port, baudRate);
    if (!port) {
        fail(model, port.error());
        return;
    }
    // The model takes the port first, because wire() fetches it from there.
    model.serialPort = std::move(port).value();
    wire(model);
    model.print(SerialTexts::connected(params.port, baudRate));
    model.markConnected();
    // Reading comes last, so no chunk can arrive before the handlers are connected and the session
    // is marked connected.
    model.serialPort->startReading();
}

void SerialRoad::wire(TermModel &model)
{
    SerialPort *port = model.serialPort.get();
    // The callback holds a plain pointer, valid only as long as model.serialPort keeps this port.
    model.terminal.setOutputCallback([&model, port](QByteArrayView bytes) {
        if (const Status written = port->write(bytes.toByteArray()); !written)
            model.print(SerialTexts::writeFailed(written.error()));
    });
    // A serial line announces no output events.
    model.output().open(std::make_unique<Utf8StreamDecoder>(), nullptr, {});
    // With the port as context object, these connections end when it is destroyed, so the captured
    // model must live at least as long as the port.
    QObject::connect(port, &SerialPort::received, port, [&model](const QByteArray &chunk) { model.output().write(chunk); });
    QObject::connect(port, &SerialPort::readFailed, port, [&model](const QString &error) {
        end(model, SerialTexts::readFailed(error));
    });
    QObject::connect(port, &SerialPort::ended, port, [&model] { end(model, SerialTexts::disconnected()); });
    QObject::connect(port, &SerialPort::writeFailed, port,
                     [&model](const QString &error) { model.print(SerialTexts::writeFailed(error)); });
}
