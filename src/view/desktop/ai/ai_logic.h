#pragma once

#include "view/desktop/ai/ai_state.h"

// The assistant's controller. QtCore only: the panel's buttons and the side menu's entry act
// through it. The arrows either move the panel to the other side or, pointing off the side it
// is on, push it out.
class AiLogic
{
public:
    AiState &state() { return m_state; }

    void toggleVisible() { m_state.visible.set(!m_state.visible.value()); }
    void hide() { m_state.visible.set(false); }

    // Opens the panel with the question; the assistant takes it from pendingQuestions.
    void sendMessage(const QString &text)
    {
        m_state.visible.set(true);
        m_state.pendingQuestions.append(text);
    }

    void pressLeftArrow()
    {
        if (m_state.onRight.value())
            return m_state.onRight.set(false);
        hide();
    }

    void pressRightArrow()
    {
        if (m_state.onRight.value())
            return hide();
        m_state.onRight.set(true);
    }

private:
    AiState m_state;
};
