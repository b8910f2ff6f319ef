/*
 * Gathers Qt log messages while an instance lives. The static handler finds that instance through
 * one shared pointer, so captures must not overlap.
 */
#include "store_engine_console_capture.h"

namespace store_engine_test {

namespace {
ConsoleCapture *current = nullptr;
} // namespace

ConsoleCapture::ConsoleCapture()
{
    current = this;
    m_previous = qInstallMessageHandler(&ConsoleCapture::collect);
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

void ConsoleCapture::collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (current)
        current->m_lines.append(message);
}

} // namespace store_engine_test
