/*
 * Quotes text as one shell word: it's becomes 'it'\''s'.
 */
#include "core/common/shell_arg.h"

QString ShellArg::escapeShellArg(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
