/*
 * Turns a peer's file name into one to store or one to show. For storing, the name passes through
 * a fixed order of steps: cut to its last segment, replace characters, trim the end, guard device
 * names, then limit the length.
 */
#include "zmodem_file_name.h"

#include "core/common/windows_file_name.h"

#include <QRegularExpression>

namespace {

const QString kReplacement = QStringLiteral("_");

bool isControl(QChar c)
{
    // Covers C0, DEL and C1, whose 0x9b alone can open a terminal sequence.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0);
}

QString withoutControls(const QString &text, QChar replacement)
{
    QString out = text;
    for (QChar &c : out) {
        if (isControl(c))
            c = replacement;
    }
    return out;
}

QString truncatedToBytes(QString name, qsizetype maxBytes)
{
    while (name.toUtf8().size() > maxBytes) {
        // The limit is in UTF-8 bytes but the cut is in UTF-16 units, so half a surrogate pair
        // must go too.
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name;
}

} // namespace

QString ZmodemFileName::safeName(const QString &offered)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    static const QRegularExpression trailing(QStringLiteral("[. ]+$"));
    // "a/b\c.txt" gives "c.txt", and "dir/" gives an empty base, which ends as "_".
    const QString base = offered.section(separators, -1);
    QString name = base.isEmpty() ? QString() : WindowsFileName::sanitizeWindowsFileName(base);
    name = withoutControls(name, kReplacement[0]).remove(trailing);
    if (name.isEmpty())
        return kReplacement;
    if (isDeviceName(name))
        name.prepend(kReplacement);
    return truncatedToBytes(name, kMaxBytes);
}

QString ZmodemFileName::printable(const QString &name)
{
    return withoutControls(name, u'?');
}

bool ZmodemFileName::isDeviceName(const QString &name)
{
    // An extension does not free a device name: "nul.txt" matches too.
    static const QRegularExpression devices(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³])( *)(\\..*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return devices.match(name).hasMatch();
}
