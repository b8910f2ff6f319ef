/*
 * Finds where the cd commands in a terminal row lead. The row is split into shell tokens,
 * targetsIn walks them while tracking whether the next word stands in command position, and
 * targetOf turns a cd's first argument into a target or into nothing. If the whole row yields no
 * target, the part after the prompt sign goes the same way.
 */
#include "core/session/cd_command.h"

#include "core/session/shell_words.h"

#include <optional>

namespace {

const QString kCd = QStringLiteral("cd");
const QString kHomeSign = QStringLiteral("~");
const QString kPromptEnds = QStringLiteral("$#>%");

std::optional<CdTarget> targetOf(const ShellToken &argument)
{
    const QString &text = argument.text;
    if (argument.expands || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    if (!argument.tilde)
        return CdTarget{CdTarget::From::Current, text};
    // "~" gives an empty path and "~/src" gives "/src", while "~bob" falls through to nothing.
    if (text == kHomeSign || text.startsWith(kHomeSign + QLatin1Char('/')))
        return CdTarget{CdTarget::From::Home, text.mid(1)};
    return std::nullopt;
}

QList<CdTarget> targetsIn(QStringView line)
{
    const std::optional<QList<ShellToken>> tokens = ShellWords::split(line);
    if (!tokens)
        return {};
    QList<CdTarget> targets;
    bool commandWord = true;
    for (qsizetype at = 0; at < tokens->size(); ++at) {
        const ShellToken &token = tokens->at(at);
        if (token.isOperator) {
            // Only an operator that separates commands puts the next word in command position.
            commandWord = token.separates;
            continue;
        }
        if (commandWord && token.text == kCd) {
            // "cd a && cd" gives "a" from the current folder, then home.
            const bool hasArgument = at + 1 < tokens->size() && !tokens->at(at + 1).isOperator;
            if (!hasArgument)
                targets.append(CdTarget{CdTarget::From::Home, QString()});
            else if (const std::optional<CdTarget> target = targetOf(tokens->at(at + 1)))
                targets.append(*target);
        }
        // Any word ends the command position, so "echo cd x" yields nothing.
        commandWord = false;
    }
    return targets;
}

// Just after the first prompt sign followed by a blank ("$ ", "# ", "> ", "% "), or -1.
qsizetype promptEnd(const QString &row)
{
    // In "u@h:~$ cd /tmp" the "$" is at 5, so the command starts at 7.
    for (qsizetype at = 0; at + 1 < row.size(); ++at)
        if (kPromptEnds.contains(row[at]) && row[at + 1] == QLatin1Char(' '))
            return at + 2;
    return -1;
}

} // namespace

// The row holds no mark of where the prompt ends: first the whole row is read as a command, then
// what follows the first prompt sign.
QList<CdTarget> CdCommand::targets(const QString &row)
{
    QList<CdTarget> found = targetsIn(row);
    if (!found.isEmpty())
        return found;
    const qsizetype cut = promptEnd(row);
    return cut < 0 ? QList<CdTarget>() : targetsIn(QStringView(row).sliced(cut));
}
