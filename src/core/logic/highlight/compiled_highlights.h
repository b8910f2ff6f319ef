#pragma once

#include "core/model/highlight_model.h"
#include "core/term/term_color.h"

#include <QList>
#include <QRegularExpression>

#include <cstdint>
#include <memory>

// The rules in force, ready for the pass: each usable rule's pattern compiled once and its colour
// read. Rules without a usable pattern or a colour are left out.
class CompiledHighlights
{
public:
    struct Rule
    {
        QRegularExpression pattern;
        TermColor foreground;
        // Cut off a pass once; left out of later passes over the same rules.
        bool tooSlow = false;
    };

    // Compiled again only when the rules changed since the last call (a reload gives new records).
    static CompiledHighlights &of(const QList<std::shared_ptr<HighlightModel>> &rules);
    // Changes with every compilation, so a pass can tell rules it has not painted yet.
    uint64_t generation() const { return m_generation; }

    QList<Rule> rules;

private:
    QList<std::shared_ptr<HighlightModel>> m_source;
    uint64_t m_generation = 0;
};
