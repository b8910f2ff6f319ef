#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The encodings a host may name, in the order the host editor lists them. A null code page is the UTF-8
// road; every other entry is decoded and encoded through that code page.
class TermEncodings
{
public:
    struct Entry
    {
        const char *name;
        const char *codePage;
    };

    static constexpr int kUtf8Road = 0;

    static constexpr std::array<Entry, 28> kEntries{{
        {"utf-8", nullptr},
        {"gbk (compatible with GB-2312)", "GBK"},
        {"KOI8", "KOI8-R"},
        {"KOI8-R", "KOI8-R"},
        {"KOI8-U", "KOI8-U"},
        {"Big5", "BIG5"},
        {"cp-850", "CP850"},
        {"Latin 1 / ISO 8859-1", "ISO-8859-1"},
        {"Latin 2 / ISO 8859-2", "ISO-8859-2"},
        {"Latin 3 / ISO 8859-3", "ISO-8859-3"},
        {"Latin 4 / ISO 8859-4", "ISO-8859-4"},
        // The label says "Latin 5" but the code page is the Cyrillic 8859-5; users know it by this label.
        {"Latin 5 / ISO 8859-5", "ISO-8859-5"},
        {"Latin 6 / ISO 8859-6", "ISO-8859-6"},
        {"Latin 7 / ISO 8859-7", "ISO-8859-7"},
        {"Latin 8 / ISO 8859-8", "ISO-8859-8"},
        {"Latin 9 / ISO 8859-9", "ISO-8859-9"},
        {"Latin 10 / ISO 8859-10", "ISO-8859-10"},
        {"Latin 11 / ISO 8859-11", "ISO-8859-11"},
        {"Latin 13 / ISO 8859-13", "ISO-8859-13"},
        {"Latin 14 / ISO 8859-14", "ISO-8859-14"},
        {"Latin 15 / ISO 8859-15", "ISO-8859-15"},
        {"Latin 16 / ISO 8859-16", "ISO-8859-16"},
        {"Windows-1250 / cp-1250", "CP1250"},
        {"Windows-1251 / cp-1251", "CP1251"},
        {"Windows-1252 / cp-1252", "CP1252"},
        {"Windows-1253 / cp-1253", "CP1253"},
        {"Windows-1254 / cp-1254", "CP1254"},
        {"Windows-1256 / cp-1256", "CP1256"},
    }};

    // The names as the host editor shows them.
    static QStringList names();
    // Exact, case-sensitive: "UTF-8" is not "utf-8".
    static std::optional<int> indexOf(const QString &name);
};
