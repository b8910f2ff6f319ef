/*
 * Holds the text an input method is composing and hands committed text back to the caller, which
 * does the typing; queries are answered from the caret and font passed in.
 */
#include "view/terminal/terminal_input_method.h"

#include <QInputMethodEvent>

QString TerminalInputMethod::accept(const QInputMethodEvent &event)
{
    m_preedit = event.preeditString();
    return event.commitString();
}

QVariant TerminalInputMethod::query(Qt::InputMethodQuery query, const QRect &caret, const QFont &font) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return caret;
    case Qt::ImFont:
        return font;
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    // No text around the cursor is offered, which fits the fixed position 0 above.
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
        return QString();
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    default:
        return {};
    }
}
