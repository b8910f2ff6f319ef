/*
 * Turns the entries of a remote folder into sorted rows and works out remote paths. itemsOf maps
 * each entry through itemOf, which picks the type and colour, and then sorts the result by group
 * and name. The path functions work on strings alone, with "/" as separator whatever the local
 * system uses, and do not check that a path exists. shownName is for display: its escapes change
 * the name, so paths have to be built from the raw one.
 */
#include "view/desktop/term/sftp/sftp_listing.h"

#include "core/model/size_formatter.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

struct TypeWord
{
    const char *word;
    std::initializer_list<const char *> extensions;
};

// Extensions are written in lower case with their dot, because getFileType compares them with a
// lower-cased extension that keeps its dot.
const std::array kTypeWords{
    TypeWord{"word", {".doc", ".docx", ".odt"}},
    TypeWord{"excel", {".xls", ".xlsx", ".ods"}},
    TypeWord{"powerpoint", {".ppt", ".pptx", ".odp"}},
    TypeWord{"pdf", {".pdf"}},
    TypeWord{"text", {".txt", ".log", ".md"}},
    TypeWord{"zip", {".zip", ".rar", ".7z", ".tar", ".gz", ".bz2", ".xz"}},
    TypeWord{"image", {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".svg", ".webp"}},
    TypeWord{"video", {".mp4", ".mkv", ".avi", ".mov", ".flv", ".wmv", ".webm"}},
    TypeWord{"audio", {".mp3", ".wav", ".flac", ".aac", ".ogg", ".m4a"}},
    TypeWord{"code", {".js", ".cpp", ".c", ".h", ".java", ".jar", ".py", ".sh", ".rb", ".php", ".html", ".css",
                      ".xml", ".json", ".yaml", ".yml", ".sql"}},
    TypeWord{"system", {".exe", ".bin", ".iso", ".dll", ".deb", ".rpm", ".apk"}},
};
constexpr char kUnknownType[] = "unknown";
const QString kFolderColor = QStringLiteral("#2196F3");

// The rank of the sort's groups: ".", "..", hidden folders, folders, files, hidden files.
int groupOf(const FileItem &item)
{
    if (item.name == QLatin1String(".") || item.name == QLatin1String(".."))
        return 0;
    const bool hidden = item.name.startsWith(QLatin1Char('.'));
    if (item.isFolder())
        return hidden ? 1 : 2;
    return hidden ? 4 : 3;
}

QString sortKey(const FileItem &item, int group)
{
    // Groups 1 and 4 are the hidden entries; their common dot is dropped, so ".bashrc" is compared
    // as "bashrc".
    return group == 1 || group == 4 ? item.name.mid(1) : item.name;
}

} // namespace

QString SftpListing::getFileType(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 marks a hidden file, not an extension, so ".bashrc" is unknown, as is a
    // name without a dot, where the index is -1. The last dot counts: "a.tar.gz" is looked up as
    // ".gz" and gives "zip".
    if (dot <= 0)
        return QString::fromLatin1(kUnknownType);
    const QString extension = name.mid(dot).toLower();
    for (const TypeWord &type : kTypeWords)
        for (const char *known : type.extensions)
            if (extension == QLatin1String(known))
                return QString::fromLatin1(type.word);
    return QString::fromLatin1(kUnknownType);
}

QString SftpListing::formatFileSize(qint64 bytes)
{
    return SizeFormatter::formatSize(bytes, 1);
}

QString SftpListing::formatDate(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

FileItem SftpListing::itemOf(const SftpEntry &entry)
{
    FileItem item;
    item.name = entry.name;
    item.type = entry.isFolder ? QString::fromLatin1(FileItem::kFolderType) : getFileType(entry.name);
    // Files get no colour of their own; the row delegate paints an empty colour name in the
    // palette's text colour.
    item.iconColor = entry.isFolder ? kFolderColor : QString();
    item.size = qint64(entry.size);
    // An entry without a valid time gets the epoch, which formatDate shows as 1970-01-01, or as
    // the day before in zones west of UTC.
    item.modifiedTime = entry.modified.isValid() ? entry.modified : QDateTime::fromSecsSinceEpoch(0);
    return item;
}

QList<FileItem> SftpListing::sorted(QList<FileItem> items)
{
    // The group decides first, the name only within a group. Names compare by code unit, so "Z"
    // comes before "a", and "." comes before ".." as its prefix.
    std::sort(items.begin(), items.end(), [](const FileItem &a, const FileItem &b) {
        const int groupA = groupOf(a);
        const int groupB = groupOf(b);
        if (groupA != groupB)
            return groupA < groupB;
        return QString::compare(sortKey(a, groupA), sortKey(b, groupB), Qt::CaseSensitive) < 0;
    });
    return items;
}

QList<FileItem> SftpListing::itemsOf(const QList<SftpEntry> &entries)
{
    QList<FileItem> items;
    items.reserve(entries.size());
    for (const SftpEntry &entry : entries)
        items.append(itemOf(entry));
    return sorted(std::move(items));
}

QString SftpListing::entryPath(const QString &folder, const QString &name)
{
    QString path;
    // An empty folder gives the name without a leading slash. Otherwise exactly one separator is
    // put between them: "/" and "etc" give "/etc", "/var" and "log" give "/var/log".
    if (name.startsWith(QLatin1Char('/')) || folder.isEmpty())
        path = name;
    else if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        path = folder + name;
    else
        path = folder + QLatin1Char('/') + name;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString SftpListing::parentOf(const QString &path)
{
    // A trailing slash is skipped by starting the backward search one character earlier, so
    // "/var/log/" and "/var/log" both give "/var". A slash at index 0, or none, gives the root:
    // "/etc", "/" and "etc" all lead to "/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), path.endsWith(QLatin1Char('/')) ? -2 : -1);
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString SftpListing::resolveTyped(const QString &current, const QString &typed)
{
    QString path = typed;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute path is returned with its separators changed but its "." and ".." segments still
    // in place.
    if (path.startsWith(QLatin1Char('/')))
        return path;
    // ".." above the root stays at the root, as a shell's cd does.
    QStringList kept;
    // With "/var/log" as current folder, "../www/./a" is split into var, log, "..", www, "." and
    // a; ".." drops log and "." is skipped, which gives "/var/www/a". Empty typed text gives the
    // current folder.
    for (const QString &segment : entryPath(current, path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
        } else if (segment != QLatin1String(".")) {
            kept.append(segment);
        }
    }
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

QString SftpListing::shownName(const QString &name)
{
    static constexpr std::pair<char16_t, char> kShort[] = {{u'\n', 'n'}, {u'\r', 'r'}, {u'\t', 't'}, {u'\\', '\\'}};
    QString shown;
    shown.reserve(name.size());
    for (const QChar character : name) {
        const char16_t code = character.unicode();
        const auto named =
            std::find_if(std::begin(kShort), std::end(kShort), [code](const auto &pair) { return pair.first == code; });
        if (named != std::end(kShort)) {
            shown.append(QLatin1Char('\\')).append(QLatin1Char(named->second));
            continue;
        }
        // Newline, carriage return and tab have already been written in their short form; this
        // catches the remaining controls below 0x20, and DEL with the C1 range above it.
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        const bool bidi = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
        if (control || bidi)
            shown += QStringLiteral("\\u") + QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            shown += character;
    }
    return shown;
}
