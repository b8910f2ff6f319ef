#pragma once

#include <QObject>

class QAbstractAnimation;
class QWidget;

// Holds an endless animation still while nobody can see its widget (a page in the background, a
// minimised window), so that it costs no wake-ups then, and lets it go on where it was once shown.
class ShownOnly : public QObject
{
public:
    // Both stay the caller's; this follows the widget.
    static void follow(QAbstractAnimation *animation, QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShownOnly(QAbstractAnimation *animation, QWidget *widget);
    void pauseUnlessShown();

    QAbstractAnimation *m_animation;
    QWidget *m_widget;
};
