/*
 * Gives an editor a grammar name for a path and a line and column for an offset into a text.
 * Neither function keeps state beyond a table that is built once and then only read.
 */
#include "core/logic/edit/editor_grammar.h"

#include <QHash>
#include <QStringList>

namespace {

const QHash<QString, QString> &extensions()
{
    static const QHash<QString, QString> table{
        {".json", "json"},     {".yaml", "yaml"},         {".yml", "yaml"},     {".js", "javascript"},
        {".ts", "javascript"}, {".html", "haml"},         {".haml", "haml"},    {".xml", "xml"},
        {".css", "css"},       {".scss", "scss"},         {".php", "php"},      {".py", "python"},
        {".rb", "ruby"},       {".go", "go"},             {".java", "java"},    {".cpp", "cpp"},
        {".c", "c"},           {".bash", "bash"},         {".sh", "bash"},      {".lua", "lua"},
        {".swift", "swift"},   {".makefile", "makefile"}, {".md", "markdown"},  {".pgsql", "pgsql"},
        {".nginx", "nginx"},   {".dns", "dns"},           {".django", "django"}, {".sass", "sas"},
    };
    return table;
}

} // namespace

QString EditorGrammar::getLanguageByFileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Without a dot the whole path becomes the key, so "Makefile" is looked up as ".makefile",
    // which the table has.
    const QString key = QLatin1Char('.') + (dot < 0 ? path : path.mid(dot + 1)).toLower();
    return extensions().value(key, QStringLiteral("json"));
}

std::pair<int, int> EditorGrammar::offsetToLineColumn(const QString &text, qsizetype offset)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype start = 0;
    for (int line = 0; line < lines.size(); ++line) {
        // The 1 stands for the "\n" that split() took out. In "ab\ncd" offset 4 is past the first
        // line's end of 3, so the second line answers with {1, 1}.
        const qsizetype end = start + lines.at(line).size() + 1;
        if (end > offset)
            return {line, int(offset - start)};
        start = end;
    }
    return {int(lines.size()), 0};
}
