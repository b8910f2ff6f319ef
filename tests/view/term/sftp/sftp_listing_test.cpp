/*
 * Checks the rules behind the remote file listing on plain values, with no server and no widget:
 * the order of entries, type words and colours, sizes and dates, path arithmetic and the display
 * of odd names. It also covers the permission digits, the chmod command built from them and the
 * reading of a command's exit status. Rows are made by passing raw entries through
 * SftpListing::itemOf, so the tests of order and look exercise that conversion as well.
 */
#include "view/desktop/term/sftp/sftp_listing.h"
#include "core/common/shell_arg.h"
#include "core/logic/transfer/remote_shell.h"
#include "view/desktop/term/sftp/sftp_permissions.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Sets the name and the folder flag alone. The other fields keep their defaults, which is why a
// modification time at the epoch is expected further down.
FileItem entry(const QString &name, bool folder)
{
    SftpEntry raw;
    raw.name = name;
    raw.isFolder = folder;
    return SftpListing::itemOf(raw);
}

QStringList namesOf(const QList<FileItem> &items)
{
    QStringList names;
    for (const FileItem &item : items)
        names.append(item.name);
    return names;
}

} // namespace

// Within a group, capitals come before small letters, so "Bin" precedes "bin" and "Zeta.txt"
// precedes "alpha.txt". Hidden entries sit at opposite ends: folders before the visible folders,
// files after the visible files.
TEST(SftpListing, SortsDotsHiddenFoldersFoldersFilesHiddenFiles)
{
    const QList<FileItem> items{entry("alpha.txt", false), entry(".profile", false), entry("bin", true),
                                entry("..", true),         entry("Zeta.txt", false), entry(".cache", true),
                                entry(".", true),          entry(".aa", false),      entry("Bin", true)};
    EXPECT_EQ(namesOf(SftpListing::sorted(items)),
              QStringList({".", "..", ".cache", "Bin", "bin", "Zeta.txt", "alpha.txt", ".aa", ".profile"}));
}

// A leading dot starts a hidden name and not an extension, so ".bashrc" is unknown. A trailing dot
// leaves an empty extension, which is unknown too, and "PHOTO.JPG" shows that case does not count.
TEST(SftpListing, TypeWordsComeFromTheLastExtension)
{
    const QList<std::pair<QString, QString>> cases{
        {"backup.tar.gz", "zip"}, {"README", "unknown"},  {".bashrc", "unknown"}, {"PHOTO.JPG", "image"},
        {"a.docx", "word"},       {"b.ods", "excel"},     {"c.pptx", "powerpoint"}, {"d.pdf", "pdf"},
        {"e.log", "text"},        {"f.webm", "video"},    {"g.m4a", "audio"},     {"h.yml", "code"},
        {"i.apk", "system"},      {"j.weird", "unknown"}, {"trailing.", "unknown"}};
    for (const auto &[name, type] : cases)
        EXPECT_EQ(SftpListing::getFileType(name), type) << name.toStdString();
}

TEST(SftpListing, FoldersAndLinksGetTheirLook)
{
    // The folder flag wins over the extension, so this name does not make an archive of it.
    const FileItem folder = entry("data.zip", true);
    EXPECT_EQ(folder.type, "folder");
    EXPECT_EQ(folder.iconColor, "#2196F3");
    EXPECT_EQ(folder.icon(), "folder");
    // A link's attributes say nothing of a folder, so it is a file of its extension.
    const FileItem file = entry("data.zip", false);
    EXPECT_EQ(file.type, "zip");
    EXPECT_TRUE(file.iconColor.isEmpty());
    // With iconColor empty, color() falls back to the colour of the type. Text files have none, so
    // the result there stays empty.
    EXPECT_EQ(file.color(), "#795548");
    EXPECT_TRUE(entry("notes.txt", false).color().isEmpty());
    EXPECT_EQ(entry("x", false).modifiedTime, QDateTime::fromSecsSinceEpoch(0));
}

TEST(SftpListing, SizesAndDates)
{
    // The unit is chosen before rounding: 1073741823 is one byte short of a gigabyte, so it stays
    // in megabytes and rounds up to "1024.0 MB". Below 1024 the count is printed without a
    // decimal, and 1536 / 1024 gives "1.5 KB".
    const QList<std::pair<qint64, QString>> cases{{512, "512 B"},       {1023, "1023 B"},        {1024, "1.0 KB"},
                                                  {1536, "1.5 KB"},     {1048576, "1.0 MB"},     {1073741823, "1024.0 MB"},
                                                  {1073741824, "1.0 GB"}, {0, "0 B"}};
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(SftpListing::formatFileSize(bytes), text) << bytes;
    // A minute before midnight, so a shift into another time zone on the way could show as a
    // different day.
    EXPECT_EQ(SftpListing::formatDate(QDateTime(QDate(2024, 3, 7), QTime(23, 59))), "2024-03-07");
}

TEST(SftpListing, PathRules)
{
    EXPECT_EQ(SftpListing::entryPath("/var", "log"), "/var/log");
    EXPECT_EQ(SftpListing::entryPath("/", "etc"), "/etc");
    // An absolute name replaces the folder instead of being joined to it.
    EXPECT_EQ(SftpListing::entryPath("/var", "/etc"), "/etc");
    EXPECT_EQ(SftpListing::entryPath("C:\\data", "x"), "C:/data/x");
    EXPECT_EQ(SftpListing::parentOf("/var/log"), "/var");
    EXPECT_EQ(SftpListing::parentOf("/var"), "/");
    // The trailing slash is ignored; otherwise the parent would come out as the same folder.
    EXPECT_EQ(SftpListing::parentOf("/var/log/"), "/var");
    // Typed text is resolved on the string alone: "./a/../b" gives "/home/u/b" whether or not "a"
    // exists. Backslashes count as separators, and ".." at the root stays at the root.
    const QList<std::tuple<QString, QString, QString>> typed{{"/home/u", "abc", "/home/u/abc"},
                                                             {"/home/u", "../x", "/home/x"},
                                                             {"/home/u", "./a/../b", "/home/u/b"},
                                                             {"/home/u", "/etc", "/etc"},
                                                             {"/home/u", "a\\b", "/home/u/a/b"},
                                                             {"/", "..", "/"}};
    for (const auto &[current, text, path] : typed)
        EXPECT_EQ(SftpListing::resolveTyped(current, text), path) << text.toStdString();
}

TEST(SftpPermissions, DigitsKindsAndTheCommand)
{
    // The mode carries the file type above the permission bits, and the digits must come out
    // without it.
    EXPECT_EQ(SftpPermissions::calcOctal(SftpPermissions::flagsOf(040755)), "755");
    EXPECT_EQ(SftpPermissions::calcOctal(SftpPermissions::flagsOf(0100640)), "640");
    // The flags run read, write, execute for owner, group and others: 4+1 is 5, 2 is 2, and 4+2+1
    // is 7.
    EXPECT_EQ(SftpPermissions::calcOctal({true, false, true, false, true, false, true, true, true}), "527");
    // The kind comes from the type bits alone. 0644 has none, and 0160000 matches no known type,
    // so both are unknown.
    const QList<std::pair<quint32, QString>> kinds{{040755, "目录"}, {0100644, "普通文件"}, {0120777, "符号链接"},
                                                   {060660, "块设备"}, {020620, "字符设备"}, {010644, "管道"},
                                                   {0140755, "套接字"}, {0160000, "未知"}, {0644, "未知"}};
    for (const auto &[mode, kind] : kinds)
        EXPECT_EQ(SftpPermissions::kindText(mode), kind) << mode;
    // A quote inside the name closes the quoted part, adds an escaped quote and opens a new part.
    // The semicolon thus stays within quotes and cannot start a second command.
    EXPECT_EQ(SftpPermissions::chmodCommand("755", "/tmp/a'b; touch x"), "chmod 755 '/tmp/a'\\''b; touch x'");
    EXPECT_EQ(ShellArg::escapeShellArg("''"), "''\\'''\\'''");
}

// The last line of the output is the exit status and the text before it is the error. Without such
// text the number itself is reported, and output with no status line at all is a failure, not a
// success.
TEST(SftpPermissions, ExitStatusDecidesTheOutcome)
{
    EXPECT_TRUE(RemoteShell::exitStatusOf("0\n").ok());
    const Status refused = RemoteShell::exitStatusOf("chmod: cannot access 'x': No such file\n1\n");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "chmod: cannot access 'x': No such file");
    EXPECT_EQ(RemoteShell::exitStatusOf("2\n").error(), "exit status 2");
    EXPECT_FALSE(RemoteShell::exitStatusOf("").ok());
}

// Names that could pass for others, or reorder and break the text around them, show their hidden characters.
TEST(SftpListing, NamesShowTheirControlAndDirectionCharactersAsEscapes)
{
    // Backslashes are doubled so that two different files never look alike: a real line break
    // shows as \n, while a name holding a backslash and an n shows as \\n. Ordinary non-ASCII
    // letters pass unchanged.
    const QList<std::pair<QString, QString>> names{
        {QStringLiteral("rtl\u202Etxt.exe"), "rtl\\u202Etxt.exe"},
        {"new\nline.txt", "new\\nline.txt"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {"esc\x1b[31mred", "esc\\u001B[31mred"},
        {QStringLiteral("iso\u2066late\u2069"), "iso\\u2066late\\u2069"},
        {QStringLiteral("c1\u0085del\u007F"), "c1\\u0085del\\u007F"},
        {"back\\slash", "back\\\\slash"},
        {"new\\nline.txt", "new\\\\nline.txt"},
        {QStringLiteral("中文 plain.txt"), QStringLiteral("中文 plain.txt")},
    };
    for (const auto &[name, shown] : names)
        EXPECT_EQ(SftpListing::shownName(name), shown) << shown.toStdString();
}
