/*
 * Checks how names offered by a sender are turned into a single local file name, and how they are
 * made printable for the terminal.
 */
#include "core/zmodem/zmodem_file_name.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(ZmodemFileNameTest, AnOfferedNameBecomesOneSafeSegment)
{
    // A run of replaced characters gives one underscore, as in "<q>|*?", which becomes "_q_".
    const QList<std::pair<QString, QString>> cases{
        {"app.log", "app.log"},
        {"logs/app.log", "app.log"},
        {"../x", "x"},
        {"/etc/x", "x"},
        {"C:\\Windows\\x", "x"},
        {"a:b", "a_b"},
        {"x::$DATA", "x_$DATA"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"com1", "_com1"},
        {"console", "console"},
        {"a\nb", "a_b"},
        {QStringLiteral("a\u0085b\u007f"), "a_b_"},
        {"..", "_"},
        {"dir/", "_"},
        {"", "_"},
        {"name. . ", "name"},
        {"<q>|*?", "_q_"},
        {QString(300, u'é'), QString(100, u'é')},
    };
    for (const auto &[offered, safe] : cases)
        EXPECT_EQ(ZmodemFileName::safeName(offered), safe) << offered.toStdString();
}

TEST(ZmodemFileNameTest, ControlCharactersNeverReachTheTerminal)
{
    // Escape, bell and newline each become '?', so the title sequence shows as plain text.
    EXPECT_EQ(ZmodemFileName::printable(QStringLiteral("a\033]0;x\007b\nc")), QStringLiteral("a?]0;x?b?c"));
}

} // namespace
