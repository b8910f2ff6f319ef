/*
 * Builds a clock on the model's terminal, gives it the highlight pass and starts it; the pass
 * refers to `model`, which must outlive the clock.
 */
#include "support/highlighted_clock.h"

#include "core/model/term_model.h"
#include "core/session/term_output_pipeline.h"

std::unique_ptr<TermFrameClock> highlightedClock(TermModel &model)
{
    auto clock = std::make_unique<TermFrameClock>(model.terminal);
    clock->setPass(TermFrameClock::Stage::Highlight,
                   [&model](const TermChangedLines &changed) { model.output().highlight(changed); });
    clock->setRunning(true);
    return clock;
}
