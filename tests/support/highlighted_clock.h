#pragma once

#include "core/term/term_frame_clock.h"

#include <memory>

class TermModel;

// The frame clock of a window showing the session, running the session's highlighting each frame as the
// terminal widget does.
std::unique_ptr<TermFrameClock> highlightedClock(TermModel &model);
