#pragma once

#include "core/term/term_key.h"
#include "core/term/term_mouse.h"

#include <QByteArray>

struct TermModes;

// Pointer events to the reports xterm sends in the current mouse modes. A motion is reported once
// per cell; the caller says which cell, 0-based on the screen.
class MouseEncoder
{
public:
    explicit MouseEncoder(const TermModes &modes) : m_modes(modes) {}

    // Empty when the modes ask for no report of this event, or the encoding cannot hold the cell.
    QByteArray report(TermMouseAction action, TermMouseButton button, TermModifiers modifiers, int col, int row);

private:
    bool wanted(TermMouseAction action, TermMouseButton button) const;
    QByteArray encode(int code, bool release, int col, int row) const;

    const TermModes &m_modes;
    TermMouseButton m_held = TermMouseButton::None;
    int m_lastCol = -1;
    int m_lastRow = -1;
};
