/*
 * Pins the content of the built-in shortcut table and the behaviour of the prefix search over it.
 * The plain tests read the shared table directly and check its size, its duplicated commands and
 * chosen rows by position. The fixture tests search an index, which init has to fill first. They
 * compare hits by command text and order, then follow a hint found under one text to see that its
 * usage shows under another.
 */
#include "core/logic/hint/shortcut_commands.h"
#include "fresh_hints.h"
#include "core/logic/hint/shortcut_search_service.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Hint = ShortcutSearchService::Hint;

// Keeps the order and the duplicates of the hits, so a command that occurs in two rows appears
// twice and counts twice.
QStringList commandsOf(const QList<Hint> &hints)
{
    QStringList commands;
    for (const Hint &hint : hints)
        commands.append(hint->command());
    return commands;
}

// An index over fresh copies of the table, so usage recorded here stays here.
class ShortcutSearchServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { index.init(freshDefaultHints()); }

    ShortcutSearchService index;
};

} // namespace

TEST(ShortcutCommandsTest, TableHas909UnusedBuiltInRowsWithShortOneLineDescriptions)
{
    const QList<Hint> &table = ShortcutCommands::defaultShortcutCommands();
    ASSERT_EQ(table.size(), 909);
    for (qsizetype row = 0; row < table.size(); ++row) {
        const ShortcutCommand &hint = *table.at(row);
        SCOPED_TRACE(row);
        EXPECT_EQ(hint.type(), CommandType::builtIn);
        EXPECT_FALSE(hint.usageCount());
        EXPECT_FALSE(hint.lastUsedTime());
        EXPECT_FALSE(hint.command().isEmpty());
        EXPECT_EQ(hint.command(), hint.command().trimmed());
        EXPECT_FALSE(hint.description().isEmpty());
        // Counts code points, not UTF-16 units: a character outside the basic plane takes two
        // QChars but is one character of the 48.
        EXPECT_LE(hint.description().toUcs4().size(), 48);
        for (const QChar unit : hint.description() + hint.command())
            EXPECT_GE(unit.unicode(), 0x20) << "a control character";
    }
    // The function returns a reference, so equal addresses prove that a second call hands out the
    // same list and builds no new one.
    EXPECT_EQ(&table, &ShortcutCommands::defaultShortcutCommands()) << "made once";
}

TEST(ShortcutCommandsTest, NineCommandsOccurTwiceEachWithItsOwnDescription)
{
    // Groups the descriptions by exact command text; operator[] starts an empty list at the first
    // sight of a command, and table order is kept within a list.
    QHash<QString, QStringList> descriptions;
    for (const Hint &hint : ShortcutCommands::defaultShortcutCommands())
        descriptions[hint->command()].append(hint->description());
    QSet<QString> twice;
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it) {
        // More than one entry also makes at(0) and at(1) below valid. A third row for a command
        // would fail the check for 2.
        if (it.value().size() > 1) {
            twice.insert(it.key());
            EXPECT_EQ(it.value().size(), 2) << it.key().toStdString();
            EXPECT_NE(it.value().at(0), it.value().at(1)) << it.key().toStdString();
        }
    }
    // Compared as sets, because the iteration order of a QHash is not fixed.
    const QSet<QString> expected{"cat", "echo", "exit", "fdisk -l", "gcc", "mkdir", "mount", "scp", "su"};
    EXPECT_EQ(twice, expected);
}

TEST(ShortcutCommandsTest, RowsKeepTheirPlaceCommandAndQuotedDescription)
{
    struct Row
    {
        int row;
        const char *command;
        const char *description;
    };
    // Row numbers count from 0. Eight of the nine repeated commands stand here with both of their
    // rows, such as "cat" at 34 and 160, so a swap of the two descriptions is noticed; gcc has one
    // row here and is finished below.
    const Row quoted[] = {
        {0, "apk install", "在Alpine Linux中安装软件包"},
        {34, "cat", "连接多个文件并打印到标准输出"},
        {160, "cat", "查看文件内容"},
        {234, "echo", "在shell中打印shell变量的值，或者直接输出指定的字符串"},
        {239, "echo", "输出指定信息"},
        {240, "exit", "退出当前的shell"},
        {619, "exit", "停止script记录"},
        {365, "fdisk -l", "查看硬盘分区信息"},
        {672, "fdisk -l", "获取有哪些硬盘设备"},
        {83, "gcc", "GNU编译器"},
        {82, "mkdir", "创建目录"},
        {420, "mkdir", "用来创建目录"},
        {425, "mount", "用于挂载Linux系统外的文件"},
        {836, "mount", "用于挂载文件系统"},
        {590, "scp", "在Linux下进行远程拷贝文件，传输加密"},
        {687, "scp", "用于在本地和远程服务器之间复制文件"},
        {86, "su", "切换用户"},
        {707, "su", "切换当前用户身份到其他用户身份"},
        {41, "cd..", "返回上级目录"},
        {294, "!n", "执行第n条历史命令"},
        {604, "C-a c", "创建一个新的运行shell的窗口并切换到该窗口"},
        {162, "dig @<服务器地址>", "指定进行域名解析的域名服务器"},
        {166, "dig -x<IP地址>", "执行逆向域名查询"},
        {325, "sudo apt install htop", "在Debian/Ubuntu系统安装htop"},
        {689, "service iptables save", "保存iptables创建的规则"},
        {899, "yum install -y unzip zip", "在CentOS7中安装unzip和zip命令"},
    };
    const QList<Hint> &table = ShortcutCommands::defaultShortcutCommands();
    for (const Row &row : quoted) {
        EXPECT_EQ(table.at(row.row)->command(), QString::fromUtf8(row.command)) << row.row;
        EXPECT_EQ(table.at(row.row)->description(), QString::fromUtf8(row.description)) << row.row;
    }
    // The other row of gcc says more than the quoted one.
    EXPECT_EQ(table.at(266)->command(), QStringLiteral("gcc"));
    EXPECT_GT(table.at(266)->description().size(), table.at(83)->description().size());
    // Commands with quotes of their own, the first and the last row.
    EXPECT_EQ(table.at(149)->command(), QStringLiteral("date -d \"1 day ago\" +%Y-%m-%d"));
    EXPECT_EQ(table.at(253)->command(), QStringLiteral("find. -path \"./[目录名]\" -prune -o -name \"*.txt\" -print"));
    EXPECT_EQ(table.at(255)->command(), QStringLiteral("find ~ -name '*jpg'"));
    EXPECT_EQ(table.at(908)->command(), QStringLiteral("znew"));
}

TEST_F(ShortcutSearchServiceTest, LookupsFindEveryHintBeginningWithTheTextInTableOrder)
{
    struct Lookup
    {
        QString text;
        // The number of hits is exact, while the list that follows may name just the leading ones.
        qsizetype count;
        QStringList first;
    };
    // Upper and lower case find the same hints ("ls" and "LS" both give 29). Punctuation and
    // blanks count as text: of the 8 hits for "find", 6 go on with a dot, and the other two are
    // "find" and "find ~ -name '*jpg'". The six hits for "cat" end with a second plain "cat", as
    // that row stands later in the table.
    const Lookup lookups[] = {
        {"ls", 29, {"lsblk", "ls", "ls -a"}},
        {"LS", 29, {"lsblk", "ls", "ls -a"}},
        {"cd", 6, {"cd", "cd ~", "cd..", "cd -", "cd /", "cd../.."}},
        {"cd.", 2, {"cd..", "cd../.."}},
        {"find", 8, {"find", "find.", "find. -type f -name \"*.txt\""}},
        {"find.", 6, {"find.", "find. -type f -name \"*.txt\""}},
        {"C-a", 6, {"C-a c", "C-a n", "C-a p", "C-a d", "C-a w", "C-a k"}},
        {"c-A", 6, {"C-a c"}},
        {"!", 1, {"!n"}},
        {"mkdir", 6, {"mkdir", "mkdir", "mkdir -Z"}},
        {"cat", 6, {"cat", "cat -A", "cat -s", "cat -n", "cat -b", "cat"}},
        {"apt-get ", 9, {"apt-get install", "apt-get remove"}},
        {"s", 143, {"su", "sudo apt install htop"}},
        {"", 0, {}},
        {"find. -path \"./[目录名]\" -prune -o -name \"*.txt\" -print ", 0, {}},
        {"zz", 0, {}},
    };
    for (const Lookup &lookup : lookups) {
        const QStringList found = commandsOf(index.search(lookup.text));
        EXPECT_EQ(found.size(), lookup.count) << lookup.text.toStdString();
        // If fewer hits come back than are named, mid returns a shorter list and the comparison
        // fails without reading past the end.
        EXPECT_EQ(found.mid(0, lookup.first.size()), lookup.first) << lookup.text.toStdString();
    }
    const QList<Hint> mkdirs = index.search(QStringLiteral("mkdir"));
    // Different descriptions show that the two hits are two rows of the table and not one row
    // returned twice.
    EXPECT_NE(mkdirs.at(0)->description(), mkdirs.at(1)->description());
    EXPECT_EQ(commandsOf(index.search(QStringLiteral("find."))).contains(QStringLiteral("find")), false);
}

TEST_F(ShortcutSearchServiceTest, UsageShowsUnderEveryKeyOfTheHint)
{
    // The hint is fetched through a two-letter text here and through "GIT" further down, so both
    // the length and the case of the lookup differ.
    const Hint status = index.search(QStringLiteral("gi")).at(1);
    ASSERT_EQ(status->command(), QStringLiteral("git status"));
    const Hint log = index.search(QStringLiteral("git l")).at(0);
    EXPECT_FALSE(log->usageCount());
    EXPECT_FALSE(log->lastUsedTime());

    status->updateUsage();
    status->updateUsage();
    const Hint again = index.search(QStringLiteral("GIT")).at(1);
    // Both lookups have to lead to the same hint object; a copy per key would leave the count of
    // one of them behind.
    EXPECT_EQ(again, status);
    EXPECT_EQ(again->usageCount(), 2);
    ASSERT_TRUE(again->lastUsedTime());
    EXPECT_LE(*again->lastUsedTime(), QDateTime::currentDateTime());
    // The neighbour found by "git l" stays unused, so the update touched one hint and not the
    // whole group sharing a prefix.
    EXPECT_FALSE(log->usageCount());
}

TEST_F(ShortcutSearchServiceTest, InitStartsOver)
{
    // The description comes first and the command second, so the search for "a" matches "ab".
    // SetUp has already filled the index, and "ls", which found 29 hints there, must now find
    // none.
    index.init({std::make_shared<ShortcutCommand>(QStringLiteral("一"), QStringLiteral("ab"), CommandType::builtIn)});
    EXPECT_EQ(commandsOf(index.search(QStringLiteral("a"))), QStringList{"ab"});
    EXPECT_TRUE(index.search(QStringLiteral("ls")).isEmpty());
}
