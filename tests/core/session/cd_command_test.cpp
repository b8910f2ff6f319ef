/*
 * Checks the two steps that lead from a typed row to a folder. CdCommand::targets() picks the cd
 * commands out of the row, and DirectoryPath::resolve() turns one target into an absolute path.
 * CdTarget links them: it carries a path and whether that path starts at the current or the home
 * folder.
 */
#include "core/session/cd_command.h"
#include "core/session/directory_path.h"

#include <gtest/gtest.h>

namespace {

using From = CdTarget::From;

CdTarget here(const QString &path)
{
    return {From::Current, path};
}

// The rest keeps its leading slash: "cd ~/app" gives "/app", while plain "cd" and "cd ~" give an
// empty rest.
CdTarget home(const QString &rest = QString())
{
    return {From::Home, rest};
}

} // namespace

TEST(CdCommandTest, ReadsCdOnlyAsACommandWordWithItsArgumentUnquoted)
{
    struct Case
    {
        QString row;
        QList<CdTarget> targets;
    };
    // An empty list means no target can be read from the text alone, as with variables,
    // substitutions, wildcards, an open quote, "~bob", "-" or an option. Quoting changes the
    // meaning: '~' in quotes is an ordinary name in the current folder. A # may end a prompt, but
    // after a command it starts a comment, so "cd /tmp # cd /var" gives only /tmp.
    const QList<Case> cases{
        {"cd /var/log", {here("/var/log")}},
        {"root@host:~# cd /var/log", {here("/var/log")}},
        {"[root@host ~]# cd ..", {here("..")}},
        {"# cd /tmp", {here("/tmp")}},
        {"$ cd src", {here("src")}},
        {"user@cdn01:~$ ls", {}},
        {"user@cdn01:~$ cd /tmp", {here("/tmp")}},
        {"echo abcd/tmp", {}},
        {"echo cd /tmp", {}},
        {"cd/tmp", {}},
        {"cd", {home()}},
        {"cd ~", {home()}},
        {"cd ~/app", {home("/app")}},
        {"cd '~'", {here("~")}},
        {"cd ~bob", {}},
        {"cd /srv/a b", {here("/srv/a")}},
        {"cd /tmp;ls", {here("/tmp")}},
        {"cd a; cd b", {here("a"), here("b")}},
        {"cd a && cd ../c || cd d | cd e & cd", {here("a"), here("../c"), here("d"), here("e"), home()}},
        {"cd /tmp # cd /var", {here("/tmp")}},
        {"cd 'a b'", {here("a b")}},
        {"cd a\\ b", {here("a b")}},
        {"cd \"it's\"", {here("it's")}},
        {"cd it\\'s", {here("it's")}},
        {"cd \"a\\\"b\\\\c\"", {here("a\"b\\c")}},
        {"cd '$(touch x)'", {here("$(touch x)")}},
        {"cd 'open", {}},
        {"cd $HOME", {}},
        {"cd \"$(pwd)\"", {}},
        {"cd `pwd`", {}},
        {"cd /tm*", {}},
        {"cd -", {}},
        {"cd -P /tmp", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        const QList<CdTarget> targets = CdCommand::targets(c.row);
        // Stops the test on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(targets.size(), c.targets.size());
        for (qsizetype i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(targets[i].from, c.targets[i].from);
            EXPECT_EQ(targets[i].path.toStdString(), c.targets[i].path.toStdString());
        }
    }
}

TEST(DirectoryPathTest, ResolvesAgainstTheBaseOrTheHomeFolder)
{
    struct Case
    {
        QString base;
        CdTarget target;
        QString path;
    };
    const QString ann = QStringLiteral("/home/ann");
    // A leading slash replaces the base for a current-folder target, but a home target is still
    // joined to home: "/app" gives /home/ann/app. Climbing stops at the root, so four ".." from
    // /home/ann, only two levels deep, give "/".
    const QList<Case> cases{
        {ann, here("../bob"), "/home/bob"},
        {ann, here("./src/"), "/home/ann/src"},
        {ann, here("../.."), "/"},
        {ann, here("../../../.."), "/"},
        {"/", here(".."), "/"},
        {ann, here(""), ann},
        {ann, here("/var//log/"), "/var/log"},
        {ann, here("/tmp/../var/./x"), "/var/x"},
        {"/tmp", home(), ann},
        {"/tmp", home("/app"), "/home/ann/app"},
        {"/tmp", home("/"), ann},
        {"/tmp", home("/../x"), "/home/x"},
        {"/", here("a b/it's"), "/a b/it's"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.base + " + " + c.target.path).toStdString());
        EXPECT_EQ(DirectoryPath::resolve(c.base, ann, c.target).toStdString(), c.path.toStdString());
    }
}
