/*
 * Answers translate() and lookup() by one route: helpers that return an optional are tried in
 * turn, and the first hit ends the search. The texts sit in the shared Messages table, and the
 * object itself holds just the locale name. A changed name therefore applies from the next lookup
 * on.
 */
#include "core/i18n/messages_translator.h"

#include "core/i18n/messages.h"

namespace {

QString languageOf(const QString &locale)
{
    // "zh_CN" gives "zh"; a name without an underscore comes back whole.
    return locale.section(u'_', 0, 0);
}

} // namespace

MessagesTranslator::MessagesTranslator(QObject *parent) : QTranslator(parent) {}

void MessagesTranslator::setLocaleName(const QString &name)
{
    m_localeName = name;
}

QString MessagesTranslator::localeName() const
{
    return m_localeName;
}

QString MessagesTranslator::lookup(const QString &text) const
{
    if (m_localeName.isEmpty())
        return text;
    if (auto own = entry(m_localeName, text))
        return *own;
    if (auto related = sameLanguageEntry(m_localeName, text))
        return *related;
    return entry(kFallbackLocale, text).value_or(text);
}

QString MessagesTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    return lookup(QString::fromUtf8(sourceText));
}

bool MessagesTranslator::isEmpty() const
{
    // The QTranslator base has no catalogue loaded and would report empty, for which
    // installTranslator() sends no language change event.
    return false;
}

std::optional<QString> MessagesTranslator::entry(const QString &locale, const QString &text)
{
    const auto table = Messages::keys().constFind(locale);
    if (table == Messages::keys().cend())
        return std::nullopt;
    const auto found = table->constFind(text);
    if (found == table->cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> MessagesTranslator::sameLanguageEntry(const QString &locale, const QString &text)
{
    const QString language = languageOf(locale);
    // QMap iterates in key order, so among several related locales the first by name that has the
    // text wins.
    for (auto table = Messages::keys().cbegin(); table != Messages::keys().cend(); ++table) {
        if (languageOf(table.key()) != language)
            continue;
        if (auto found = entry(table.key(), text))
            return found;
    }
    return std::nullopt;
}
