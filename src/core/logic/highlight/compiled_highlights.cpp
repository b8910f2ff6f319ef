/*
 * Keeps one compiled set of highlight rules for the whole program and rebuilds it when the given
 * list differs from the last.
 */
#include "core/logic/highlight/compiled_highlights.h"

#include "core/logic/highlight/color_text.h"
#include "core/logic/highlight/highlight_pattern.h"

CompiledHighlights &CompiledHighlights::of(const QList<std::shared_ptr<HighlightModel>> &rules)
{
    static CompiledHighlights compiled;
    // Compares the pointers, not the contents of the rules.
    if (compiled.m_source == rules)
        return compiled;
    // Holding the old records keeps their addresses taken, so a new record cannot pass for one of
    // them.
    compiled.m_source = rules;
    ++compiled.m_generation;
    compiled.rules.clear();
    for (const std::shared_ptr<HighlightModel> &rule : rules) {
        const std::optional<uint32_t> color = ColorText::parse(rule->color);
        if (!color || !HighlightPattern::isUsable(rule->regex))
            continue;
        compiled.rules.append({HighlightPattern::compile(rule->regex), TermColor::fromArgb(*color)});
    }
    return compiled;
}
