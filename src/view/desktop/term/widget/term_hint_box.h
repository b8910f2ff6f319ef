#pragma once

#include "core/logic/hint/term_hint_logic.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class QKeyEvent;
class TermModel;

// The command-hint layer over the terminal: a 280-pixel box of hint rows next to the caret,
// shown while there is typed text with rows for it. It lets every pointer event through and is
// driven by the keys alone.
class TermHintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TermHintBox(TermHintLogic::Session session, QWidget *parent = nullptr);

    // Typed text with the caret cell (in the view, in the window) before it goes in.
    void typed(const QString &text, const QRect &caretInView, const QRect &caretInWindow);
    // Enter while a hint is selected: inserts it into the session and consumes the key.
    bool insertSelectedHint(TermModel &session) { return m_logic->insertSelectedHint(session); }
    // Any other key that drives the box; true when it consumed the key.
    bool handleKey(QKeyEvent *event);
    // Forgets the typed text and the hints.
    void resetCommand() { m_logic->resetCommand(); }

    TermHintLogic &logic() { return *m_logic; }
    // The box inside this layer as it is drawn now.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void refresh();
    void scrollToSelection();
    void paintRow(QPainter &painter, const ShortcutCommand &row, const QRect &area, bool selected) const;
    void paintIcon(QPainter &painter, const ShortcutCommand &row, const QRect &area, const QColor &color) const;
    bool isDark() const;

    TermHintLogic *m_logic;
    QVariantAnimation m_height;
    QVariantAnimation m_scroll;
    QTimer m_spinner;
    int m_spinAngle = 0;
};
