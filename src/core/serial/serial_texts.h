#pragma once

#include <QString>

// What a serial session writes into its terminal; every line ends with "\r\n".
class SerialTexts
{
public:
    static QString emptyPortName();
    static QString openFailed(int systemCode, const QString &portName);
    static QString connected(const QString &portName, int baudRate);
    static QString setupFailed(const QString &error);
    static QString decodeFailed(const QString &error);
    static QString readFailed(const QString &error);
    static QString disconnected();
    static QString writeFailed(const QString &error);

private:
    static QString openFailureReason(int systemCode, const QString &portName);
};
