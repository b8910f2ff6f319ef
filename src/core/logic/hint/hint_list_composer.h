#pragma once

#include "core/logic/hint/shortcut_search_service.h"

#include <QList>
#include <QString>

// The rows offered for a typed text: the AI row, then the session's history lines that begin with
// the text, then the table's rows that begin with it, most and most recently used first.
class HintListComposer
{
public:
    static inline const QString kAiCommand = QStringLiteral("使用AI翻译");
    static inline const QString kAiDescription = QStringLiteral("通过键盘上下及回车键选定");
    static inline const QString kHistoryDescription = QStringLiteral("历史命令");
    // History rows rank above every table row.
    static constexpr int kHistoryUsage = 999999;

    // Empty for the empty text. Matching is case-sensitive; a line both in the history and in the
    // table is offered once, as history.
    static QList<ShortcutSearchService::Hint> compose(const QString &text, const QList<QString> &history,
                                                      const ShortcutSearchService &index);
};
