/*
 * Checks how placeholders of the form {[$name]} are found in a command and then replaced by the
 * values a user enters. extractSpecialParams() yields one map per occurrence, and substitute()
 * takes those maps together with a list of values in the same order.
 */
#include "core/logic/command/command_params.h"

#include <gtest/gtest.h>

namespace {

struct Found
{
    qint64 start;
    qint64 end;
    QString content;
    QString name;
    bool operator==(const Found &) const = default;
};

// Returns -1 for a missing key, which no expected offset equals, so a missing entry shows up as a
// failed comparison.
qint64 intAt(const StoreMap &map, const char *key)
{
    for (const StoreMapEntry &entry : map)
        if (entry.key.toText() == QLatin1String(key))
            return entry.value.toInt();
    return -1;
}

QList<Found> found(const QString &code)
{
    QList<Found> all;
    for (const StoreMap &param : CommandParams::extractSpecialParams(code)) {
        // Relies on the entry with the offsets being the first one in the map; start and end are
        // nested inside it.
        const StoreMap &index = param.at(0).value.toMap();
        all.append({intAt(index, "start"), intAt(index, "end"), CommandParams::contentOf(param), CommandParams::paramNameOf(param)});
    }
    return all;
}

} // namespace

TEST(CommandParamsTest, ScannerFindsEachPlaceholderWithUtf16Offsets)
{
    // The end is exclusive and offsets count UTF-16 units: "{[$😀名]}" starting at 1 ends at 9, as
    // the emoji takes two units. A match runs from the first opener to the nearest "]}", so a
    // nested opener becomes part of the name. A line break inside rules the match out, but
    // scanning goes on and finds "{[$c]}" at 9.
    const struct
    {
        const char *label;
        QString code;
        QList<Found> params;
    } cases[] = {
        {"default code", QStringLiteral("ps -rf | grep {[$进程名称]}"), {{14, 23, QStringLiteral("{[$进程名称]}"), QStringLiteral("进程名称")}}},
        {"twice", QStringLiteral("mkdir {[$文件夹名称]} && cd {[$文件夹名称]}"),
         {{6, 16, QStringLiteral("{[$文件夹名称]}"), QStringLiteral("文件夹名称")},
          {23, 33, QStringLiteral("{[$文件夹名称]}"), QStringLiteral("文件夹名称")}}},
        {"empty name", QStringLiteral("a{[$]}b"), {{1, 6, QStringLiteral("{[$]}"), QString()}}},
        {"nested opener", QStringLiteral("{[$a{[$b]}]}"), {{0, 10, QStringLiteral("{[$a{[$b]}"), QStringLiteral("a{[$b")}}},
        {"brace behind", QStringLiteral("{[$x]}}"), {{0, 6, QStringLiteral("{[$x]}"), QStringLiteral("x")}}},
        {"unclosed", QStringLiteral("echo {[$x"), {}},
        {"unclosed then closed", QStringLiteral("{[$a {[$b]}"), {{0, 11, QStringLiteral("{[$a {[$b]}"), QStringLiteral("a {[$b")}}},
        {"outside the BMP", QStringLiteral("x{[$😀名]}{[$y]}"),
         {{1, 9, QStringLiteral("{[$😀名]}"), QStringLiteral("😀名")}, {9, 15, QStringLiteral("{[$y]}"), QStringLiteral("y")}}},
        {"LF inside", QStringLiteral("{[$a\nb]} {[$c]}"), {{9, 15, QStringLiteral("{[$c]}"), QStringLiteral("c")}}},
        {"CR inside", QStringLiteral("{[$a\rb]}"), {}},
        {"U+2028 inside", QStringLiteral("{[$a\u2028b]}"), {}},
        {"U+2029 inside", QStringLiteral("{[$a\u2029b]}"), {}},
        {"no placeholder", QStringLiteral("ls -la $HOME [x] {y}"), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(found(c.code), c.params) << c.label;
}

TEST(CommandParamsTest, SubstitutionReplacesLiterallyInEntryOrder)
{
    const QString code = QStringLiteral("cp {[$a]} {[$b]} {[$a]}");
    const std::vector<StoreMap> params = CommandParams::extractSpecialParams(code);
    // Entries are applied one after another, each to every occurrence of its text. With x, y, z
    // the first entry already replaces both {[$a]}, so z finds nothing left. If the first value is
    // itself "{[$b]}", the second entry replaces that as well, giving "cp B B B"; this row also
    // passes fewer values than there are entries.
    const struct
    {
        const char *label;
        QStringList values;
        QString text;
    } cases[] = {
        {"first field of a repeated name wins", {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, QStringLiteral("cp x y x")},
        {"empty removes", {QString(), QStringLiteral("y"), QString()}, QStringLiteral("cp  y ")},
        {"a value holding a later placeholder is replaced in turn", {QStringLiteral("{[$b]}"), QStringLiteral("B")}, QStringLiteral("cp B B B")},
        {"no pattern characters", {QStringLiteral("$1\\0&"), QStringLiteral(".*")}, QStringLiteral("cp $1\\0& .* $1\\0&")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandParams::substitute(code, params, c.values), c.text) << c.label;
}
