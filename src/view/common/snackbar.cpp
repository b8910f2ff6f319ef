/*
 * Shows one notice bar per window as a direct child widget found again by its object name, so no
 * list of bars is kept. A notice reaches show() through the handler set by install(), and show()
 * replaces the bar already there. The bar then follows the window's size through an event filter
 * until its timer deletes it.
 */
#include "view/common/snackbar.h"

#include "core/common/snackbar_notice.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kMaxWidth = 560;
const char kBarName[] = "snackbar";
} // namespace

void Snackbar::install(QWidget *window)
{
    // The guarded pointer turns null when the window is destroyed, and later notices are then
    // dropped.
    SnackbarNotice::setHandler([window = QPointer<QWidget>(window)](const QString &title, const QString &message) {
        if (window)
            show(window, title, message);
    });
}

Snackbar *Snackbar::show(QWidget *window, const QString &title, const QString &message)
{
    // Deleted at once rather than later, so current() cannot find the old bar beside the new one.
    if (Snackbar *shown = current(window))
        delete shown;
    auto *bar = new Snackbar(window, title, message);
    // Qualified because the static show() of this class hides the inherited one.
    bar->QWidget::show();
    bar->raise();
    return bar;
}

Snackbar *Snackbar::current(QWidget *window)
{
    return window->findChild<Snackbar *>(QString::fromLatin1(kBarName), Qt::FindDirectChildrenOnly);
}

Snackbar::Snackbar(QWidget *window, const QString &title, const QString &message)
    : QWidget(window), m_title(new QLabel(title, this)), m_message(new QLabel(message, this))
{
    setObjectName(QString::fromLatin1(kBarName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette light = palette();
    light.setColor(QPalette::WindowText, QColor::fromRgba(kText));
    for (QLabel *label : {m_title, m_message})
        label->setPalette(light);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_message->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding / 2, kPadding, kPadding / 2);
    column->addWidget(m_title);
    column->addWidget(m_message);
    window->installEventFilter(this);
    // Needs the filled layout, since the height is computed from it.
    place();
    QTimer::singleShot(kDurationMs, this, &QObject::deleteLater);
}

QString Snackbar::title() const
{
    return m_title->text();
}

QString Snackbar::message() const
{
    return m_message->text();
}

bool Snackbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return false;
}

void Snackbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBackground));
    painter.drawRoundedRect(rect(), kRadius, kRadius);
}

void Snackbar::place()
{
    const QWidget *window = parentWidget();
    // A window 1000 wide gives a bar of 560 at x 220; one 400 wide gives 352 at x 24.
    const int width = qMin(kMaxWidth, window->width() - 2 * kMargin);
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}
