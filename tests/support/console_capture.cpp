/*
 * Sends Qt's messages to the live capture through a file-wide pointer, because a Qt message
 * handler is a plain function that gets no object.
 */
#include "support/console_capture.h"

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

