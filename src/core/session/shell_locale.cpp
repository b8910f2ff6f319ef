#include "shell_locale.h"

namespace {

const QString kLang = QStringLiteral("LANG");
const QString kCategoryPrefix = QStringLiteral("LC_");
const QByteArray kUtf8Locale = QByteArrayLiteral("C.UTF-8");

} // namespace

ShellEnvironment shellLocale(const QProcessEnvironment &ours, bool speaksUtf8)
{
    ShellEnvironment locale;
    for (const QString &name : ours.keys()) {
        if (name == kLang || name.startsWith(kCategoryPrefix))
            locale.append({name.toUtf8(), ours.value(name).toUtf8()});
    }
    if (locale.isEmpty() && speaksUtf8)
        locale.append({kLang.toUtf8(), kUtf8Locale});
    return locale;
}
