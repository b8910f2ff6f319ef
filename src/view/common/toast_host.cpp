#include "view/common/toast_host.h"

#include "view/common/toast_card.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// The host whose window shows toasts now; an older one that goes leaves the newer in place.
ToastHost *g_current = nullptr;
}

ToastHost *ToastHost::install(QWidget *window)
{
    auto *host = new ToastHost(window);
    g_current = host;
    Toast::setHandler([host = QPointer<ToastHost>(host)](const QString &title, const QString &message, Toast::Kind kind, int durationMs) {
        if (!host)
            return;
        // Services may report from worker threads; cards are made on the host's thread.
        QMetaObject::invokeMethod(host, [=] { host->show(title, message, kind, durationMs); });
    });
    return host;
}

ToastHost::ToastHost(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

ToastHost::~ToastHost()
{
    if (g_current != this)
        return;
    g_current = nullptr;
    Toast::setHandler({});
}

void ToastHost::show(const QString &title, const QString &message, Toast::Kind kind, int durationMs)
{
    auto *card = new ToastCard(title, message, kind, durationMs, surface());
    m_cards.append(card);
    // Cards also go with a dialog they were drawn on; the others close the gap either way. The
    // card is only an address here: it is no ToastCard any more once `destroyed` is emitted.
    connect(card, &QObject::destroyed, this, [this](QObject *gone) {
        m_cards.removeIf([gone](const ToastCard *shown) { return static_cast<const void *>(shown) == gone; });
        layoutCards();
    });
    layoutCards();
    card->show();
    card->raise();
}

const QList<ToastCard *> &ToastHost::cards() const
{
    return m_cards;
}

bool ToastHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Resize)
        layoutCards();
    // Layers added later (overlays) are raised right after they arrive; toasts stay above them.
    if (event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, &ToastHost::raiseCards);
    return false;
}

QWidget *ToastHost::surface() const
{
    // A modal dialog that covers the window would hide the toasts; they are drawn on it then.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->parentWidget() && modal->parentWidget()->window() == m_window)
        return modal;
    return m_window;
}

void ToastHost::raiseCards()
{
    for (ToastCard *card : cards())
        card->raise();
}

void ToastHost::layoutCards()
{
    int top = kMargin;
    for (ToastCard *card : cards()) {
        card->move(card->parentWidget()->width() - kMargin - card->width(), top);
        top += card->height() + kSpacing;
    }
}
