#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QVariant>

class QInputMethodEvent;

// The input method's side of the view: the text being composed (shown at the cursor until it is
// committed) and the answers the input method asks for to place its candidate window.
class TerminalInputMethod
{
public:
    // Takes the event's preedit text and answers the committed text (empty when none).
    QString accept(const QInputMethodEvent &event);
    const QString &preedit() const { return m_preedit; }
    bool isComposing() const { return !m_preedit.isEmpty(); }
    void cancel() { m_preedit.clear(); }

    // `caret` is the cursor cell in view coordinates.
    QVariant query(Qt::InputMethodQuery query, const QRect &caret, const QFont &font) const;

private:
    QString m_preedit;
};
