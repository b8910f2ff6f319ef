/*
 * Converts between a numeric mode, nine flags and three octal digits, and builds the chmod
 * command. flagsOf and calcOctal undo each other for the low nine bits, while kindText reads the
 * type bits above.
 */
#include "view/desktop/term/sftp/sftp_permissions.h"

#include "core/common/shell_arg.h"

#include <QStringList>

namespace {

// One mask per flag, in the order of Flags.
constexpr quint32 kBits[9] = {0400, 0200, 0100, 0040, 0020, 0010, 0004, 0002, 0001};

const QString kUnknownKind = QStringLiteral("未知");

QString kindOfType(quint32 type)
{
    switch (type) {
    case 1:
        return QStringLiteral("管道");
    case 2:
        return QStringLiteral("字符设备");
    case 4:
        return QStringLiteral("目录");
    case 6:
        return QStringLiteral("块设备");
    case 8:
        return QStringLiteral("普通文件");
    case 10:
        return QStringLiteral("符号链接");
    case 12:
        return QStringLiteral("套接字");
    default:
        return kUnknownKind;
    }
}

} // namespace

SftpPermissions::Flags SftpPermissions::flagsOf(quint32 mode)
{
    Flags flags{};
    for (int i = 0; i < 9; ++i)
        flags[i] = (mode & kBits[i]) != 0;
    return flags;
}

QString SftpPermissions::calcOctal(const Flags &flags)
{
    QString digits;
    for (int group = 0; group < 3; ++group) {
        // Read, write and execute weigh 4, 2 and 1: read with execute gives 5.
        const int digit = 4 * flags[group * 3] + 2 * flags[group * 3 + 1] + flags[group * 3 + 2];
        digits += QChar(u'0' + digit);
    }
    return digits;
}

QString SftpPermissions::kindText(quint32 mode)
{
    // Dividing by 4096 drops the low twelve bits: 0100644 is 33188 and gives 8, a regular file.
    return kindOfType((mode / 4096) % 16);
}

QString SftpPermissions::chmodCommand(const QString &digits, const QString &path)
{
    // A shell splits the command, so the path is escaped.
    return QStringLiteral("chmod ") + digits + QLatin1Char(' ') + ShellArg::escapeShellArg(path);
}
