/*
 * Trades memory for lookup speed: init files each command under all its prefixes, and search then
 * needs one hash lookup. init replaces the whole index.
 */
#include "core/logic/hint/shortcut_search_service.h"

ShortcutSearchService &ShortcutSearchService::instance()
{
    static ShortcutSearchService service;
    return service;
}

void ShortcutSearchService::init(const QList<Hint> &hints)
{
    m_index.clear();
    for (const Hint &hint : hints) {
        const QString command = hint->command();
        for (qsizetype length = 1; length <= command.size(); ++length) {
            // A prefix ends on whole characters, never inside a surrogate pair.
            if (command.at(length - 1).isHighSurrogate())
                continue;
            // The command "ls" is filed under "l" and "ls".
            m_index[command.first(length).toLower()].append(hint);
        }
    }
}

const QList<ShortcutSearchService::Hint> &ShortcutSearchService::search(const QString &text) const
{
    // Static because search returns a reference, which must outlive the call.
    static const QList<Hint> none;
    if (text.isEmpty())
        return none;
    const auto found = m_index.constFind(text.toLower());
    return found == m_index.constEnd() ? none : found.value();
}
