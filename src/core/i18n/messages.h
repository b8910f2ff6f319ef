#pragma once

#include <QHash>
#include <QMap>
#include <QString>

// The translation table: locale name to that locale's texts, keyed by the UI text as written.
class Messages
{
public:
    static constexpr QLatin1StringView kEnglish{"en_US"};
    static constexpr QLatin1StringView kChinese{"zh_CN"};

    static const QMap<QString, QHash<QString, QString>> &keys();
};
