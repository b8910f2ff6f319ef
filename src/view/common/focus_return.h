#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Gives the keyboard focus back to the widget that had it when a dialog, sheet or panel opened,
// once that layer hides. Left alone, Qt hands the focus of a hidden panel to the next widget in
// the tab chain, and a window that had a button clicked to open a dialog keeps that button.
// Watches every top-level dialog of the process, and the panels marked as layers.
class FocusReturn : public QObject
{
    Q_OBJECT
public:
    // Once per process; later calls do nothing.
    static void install();
    // `layer`, a panel or sheet inside a window, returns the focus when it hides.
    static void markLayer(QWidget *layer);
    // For a panel that glides in and out and stays shown while it does: the focus it returns is
    // the one it found when it began to open, given back as soon as it begins to close.
    static void opening(QWidget *layer);
    static void closing(QWidget *layer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    static bool isLayer(const QWidget *widget);
    void opened(QWidget *layer);
    void closed(QWidget *layer);
    void forget(QObject *layer);
    void returnWaiting();
    static void give(QWidget *to, const QWidget *layer);

    QHash<const QObject *, QPointer<QWidget>> m_returnTo;
    // The last widget that took typing, for a layer opened while a button held the focus.
    QPointer<QWidget> m_lastTyping;
    // The widget a closed layer returns the focus to once it is shown again, and that layer.
    QPointer<QWidget> m_waiting;
    QPointer<QWidget> m_waitingFor;
};
