#pragma once

#include "core/model/shortcut_command.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// The application's one command-hint index: every prefix of every hint's command, lower-cased,
// filed with the hints that begin with it. The lists share the hints themselves, so a change of
// usage shows under every key. All prefix work happens in init; a lookup is one hash access.
class ShortcutSearchService
{
public:
    using Hint = std::shared_ptr<ShortcutCommand>;

    // Empty until init.
    static ShortcutSearchService &instance();

    // Files every hint under each prefix of its command, in list order.
    void init(const QList<Hint> &hints);
    // The hints filed under the lower-cased text, in filing order; empty for the empty text or
    // a key never filed. The list is the index's own.
    const QList<Hint> &search(const QString &text) const;

private:
    QHash<QString, QList<Hint>> m_index;
};
