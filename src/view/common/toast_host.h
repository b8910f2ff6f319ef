#pragma once

#include "core/common/toast.h"

#include <QList>
#include <QObject>

class QWidget;
class ToastCard;

// Draws every Toast::show in one window: cards at its top right, newest below the older ones.
// Lives as long as the window; then toasts are printed again.
class ToastHost : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr int kSpacing = 8;

    // Makes `window` the place of every later toast; a later install takes over.
    static ToastHost *install(QWidget *window);
    ~ToastHost() override;

    void show(const QString &title, const QString &message, Toast::Kind kind, int durationMs);
    // The cards shown now, oldest first.
    const QList<ToastCard *> &cards() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToastHost(QWidget *window);
    QWidget *surface() const;
    void layoutCards();
    void raiseCards();

    QWidget *m_window;
    // Each removed by its `destroyed`.
    QList<ToastCard *> m_cards;
};
