#pragma once

#include <QHash>
#include <QString>

// Replaces ":name:" shortcodes in Markdown source by their emoji, except inside code (fenced
// blocks and code spans) and inside link targets and bare addresses. Names are lower case.
class EmojiShortcodes
{
public:
    static constexpr char kTablePath[] = ":/static/emoji/shortcodes.tsv";

    // The table of the application's assets, read once.
    static const EmojiShortcodes &shared();
    // Reads "name<TAB>emoji" lines.
    static EmojiShortcodes fromTable(const QString &table);

    QString emojiOf(const QString &name) const { return m_emoji.value(name); }
    qsizetype size() const { return m_emoji.size(); }
    QString replace(const QString &markdown) const;

private:
    QString replaceInLine(const QString &line) const;

    QHash<QString, QString> m_emoji;
};
