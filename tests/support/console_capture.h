/*
 * Takes over Qt's process-wide message handler for the lifetime of one object and puts the former
 * handler back at its end.
 */
#pragma once

#include <QString>
#include <QStringList>


// Collects the console lines printed while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    // A copy would put the former handler back a second time.
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    const QStringList &lines() const { return m_lines; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

