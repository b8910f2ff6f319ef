/*
 * Compiles highlight patterns with a match limit and tells which ones can be used.
 */
#include "core/logic/highlight/highlight_pattern.h"

namespace {

const QString kMatchLimitPrefix = QStringLiteral("(*LIMIT_MATCH=%1)").arg(HighlightPattern::kMatchLimit);

} // namespace

QRegularExpression HighlightPattern::compile(const QString &regex)
{
    // PCRE reads this setting only at the very start of a pattern.
    QRegularExpression pattern(kMatchLimitPrefix + regex);
    pattern.optimize();
    return pattern;
}

bool HighlightPattern::isUsable(const QString &regex)
{
    return !regex.isEmpty() && QRegularExpression(regex).isValid();
}
