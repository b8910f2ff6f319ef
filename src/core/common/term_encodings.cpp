/*
 * Reads the fixed encoding table, as a list of names or by name.
 */
#include "term_encodings.h"

QStringList TermEncodings::names()
{
    QStringList names;
    names.reserve(int(kEntries.size()));
    for (const Entry &entry : kEntries)
        names << QString::fromUtf8(entry.name);
    return names;
}

std::optional<int> TermEncodings::indexOf(const QString &name)
{
    for (int index = 0; index < int(kEntries.size()); ++index) {
        if (name == QLatin1String(kEntries[index].name))
            return index;
    }
    // No value, rather than 0, which is the index of utf-8.
    return std::nullopt;
}
