#pragma once

#include <QString>
#include <QTranslator>

#include <optional>

// Looks UI texts up in the translation table for one locale: the locale's own table first,
// then one of the same language, then English; a text without an entry shows unchanged.
// Installed on the application, it serves tr() and QCoreApplication::translate().
class MessagesTranslator : public QTranslator
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView kStartLocale{"zh_CN"};
    static constexpr QLatin1StringView kFallbackLocale{"en_US"};

    explicit MessagesTranslator(QObject *parent = nullptr);

    // An empty name means no locale: every text shows as written.
    void setLocaleName(const QString &name);
    QString localeName() const;

    QString lookup(const QString &text) const;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    static std::optional<QString> entry(const QString &locale, const QString &text);
    static std::optional<QString> sameLanguageEntry(const QString &locale, const QString &text);

    QString m_localeName{kStartLocale};
};
