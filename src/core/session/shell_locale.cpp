#include "shell_locale.h"

namespace {

const QString kLang = QStringLiteral("LANG");
const QString kCategoryPrefix = QStringLiteral("LC_");
const QByteArray kUtf8Locale = QByteArrayLiteral("C.UTF-8");

// The codeset a locale name carries ("zh_CN.GBK@x" -> "GBK"); empty for "C", "POSIX" and the like.
QString codesetOf(const QString &locale)
{
    return locale.section(QLatin1Char('.'), 1).section(QLatin1Char('@'), 0, 0);
}

bool isUtf8(const QString &codeset)
{
    return codeset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           codeset.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

} // namespace

ShellEnvironment shellLocale(const QProcessEnvironment &ours, bool speaksUtf8)
{
    ShellEnvironment locale;
    for (const QString &name : ours.keys()) {
        if (name != kLang && !name.startsWith(kCategoryPrefix))
            continue;
        const QString value = ours.value(name);
        const QString codeset = codesetOf(value);
        // The shell would print in a codeset the session does not decode.
        if (!codeset.isEmpty() && isUtf8(codeset) != speaksUtf8)
            continue;
        locale.append({name.toUtf8(), value.toUtf8()});
    }
    if (locale.isEmpty() && speaksUtf8)
        locale.append({kLang.toUtf8(), kUtf8Locale});
    return locale;
}
