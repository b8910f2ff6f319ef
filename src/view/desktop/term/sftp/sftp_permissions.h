#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The permissions dialog's arithmetic and the command that applies it on the host.
class SftpPermissions
{
public:
    // Owner read, write, execute; group the same; others the same.
    using Flags = std::array<bool, 9>;

    static constexpr quint32 kDefaultMode = 0644;

    static Flags flagsOf(quint32 mode);
    static QString calcOctal(const Flags &flags);
    // The kind named by the mode's type bits, "未知" for none of the list.
    static QString kindText(quint32 mode);
    static QString chmodCommand(const QString &digits, const QString &path);
};
