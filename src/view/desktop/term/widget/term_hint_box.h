#pragma once

#include <QWidget>

class QKeyEvent;
class TermModel;

// The command-hint layer over the terminal, letting every pointer event through. It offers no
// hint yet, so every key passes on.
class TermHintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TermHintBox(QWidget *parent = nullptr);

    // Typed text with the caret cell before it goes in, to search hints for.
    void typed(const QString &, const QRect &, const QRect &) {}
    // Enter while a hint is selected: inserts it into the session and consumes the key.
    bool insertSelectedHint(TermModel &) { return false; }
    // Any other key that drives the box; true when it consumed the key.
    bool handleKey(QKeyEvent *) { return false; }
    // Forgets the typed text and the hints.
    void resetCommand() {}
};
