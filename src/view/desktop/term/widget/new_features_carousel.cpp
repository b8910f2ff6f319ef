/*
 * Lays a modal slide show over the host window, once the store has been asked whether this version
 * was dismissed before. The buttons only ask for another slide; CarouselSlides reports the new
 * index, and one handler then updates the indicator, the labels and the main button. On the first
 * slide the main button comes in after a delay, and m_visit cancels delays that belong to an
 * earlier stay. The main button on the last slide runs finish() and then closeForGood().
 * fitWindow() matches geometry and backdrop to the window, and has to run before enter(), which
 * animates towards the box geometry it set.
 */
#include "view/desktop/term/widget/new_features_carousel.h"

#include "core/common/error_hook.h"
#include "core/logic/repository/repository_store.h"
#include "core/storage/store_helper.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/term/widget/carousel_clock.h"
#include "view/desktop/term/widget/carousel_slides.h"
#include "view/desktop/term/widget/page_indicator.h"

#include <QCheckBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

// The QPointer empties itself when the carousel is destroyed, so no destructor code has to clear
// it.
QPointer<NewFeaturesCarousel> &NewFeaturesCarousel::current()
{
    static QPointer<NewFeaturesCarousel> open;
    return open;
}

NewFeaturesCarousel *NewFeaturesCarousel::opened()
{
    return current();
}

// Every terminal view asks as it starts; the first asks the store, the others find it asking.
void NewFeaturesCarousel::show(const QList<FeatureItem> &items)
{
    static bool asking = false;
    if (current() || asking)
        return;
    asking = true;
    RepositoryStore::helper().get([items](Result<std::optional<QString>> shown) {
        // Cleared before any of the exits below, so a failed read or a missing window leaves a
        // later call free to ask again.
        asking = false;
        if (!shown)
            return ErrorHook::report(shown.error());
        // current() is tested a second time because a carousel may have been constructed while the
        // store was answering.
        if (shown.value().value_or(QString()) == kVersion || current())
            return;
        QWidget *window = GlassDialog::hostWindow();
        if (!window)
            return;
        auto *carousel = new NewFeaturesCarousel(items, window);
        carousel->setAttribute(Qt::WA_DeleteOnClose);
        carousel->open();
    });
}

NewFeaturesCarousel::NewFeaturesCarousel(const QList<FeatureItem> &items, QWidget *window)
    : QDialog(window, Qt::FramelessWindowHint),
      m_count(int(items.size())),
      m_slides(new CarouselSlides(items, kSlideMs)),
      m_indicator(new PageIndicator(int(items.size()))),
      m_dontShow(new QCheckBox(QString::fromUtf16(kDontShowAgain))),
      m_previous(new QPushButton(QString::fromUtf16(kPrevious))),
      m_main(new QPushButton(QString::fromUtf16(kNext))),
      m_mainPlace(new QStackedLayout),
      m_box(new QWidget(this))
{
    // Registered here and not in show(), so a carousel constructed directly also counts as the
    // open one.
    current() = this;
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    auto *heading = new QLabel(QString::fromUtf16(kHeading));
    QFont font = heading->font();
    font.setPixelSize(22);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    column->addSpacing(12);
    column->addWidget(m_slides, 1);
    column->addSpacing(12);
    column->addWidget(m_indicator, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_dontShow);
    bottom->addStretch(1);
    bottom->addWidget(m_previous);
    bottom->addSpacing(8);
    // The main button's place keeps its width whether it holds the button or nothing.
    auto *place = new QWidget;
    place->setFixedWidth(kPlaceholderWidth);
    place->setLayout(m_mainPlace);
    m_mainPlace->setContentsMargins(0, 0, 0, 0);
    auto *placeholder = new QWidget;
    m_main->setStyleSheet(QStringLiteral("QPushButton { background: #2B64F6; color: white; border: none; border-radius: 6px; padding: 6px 0; }"));
    // setMainButtonShown() animates this effect's opacity, so it has to exist before the button is
    // first shown.
    m_main->setGraphicsEffect(new QGraphicsOpacityEffect(m_main));
    // The order of adding fixes the indexes setMainButtonShown() uses: 0 is the empty placeholder,
    // 1 the button.
    m_mainPlace->addWidget(placeholder);
    m_mainPlace->addWidget(m_main);
    bottom->addWidget(place);
    column->addLayout(bottom);
    m_previous->setStyleSheet(QStringLiteral("QPushButton { background: #2B64F6; color: white; border: none; border-radius: 6px; padding: 6px 14px; }"
                                             "QPushButton:disabled { background: rgba(158, 158, 158, 0.3); color: rgba(255, 255, 255, 0.5); }"));
    m_previous->setEnabled(false);

    connect(m_previous, &QPushButton::clicked, this, [this] { goTo(currentIndex() - 1); });
    connect(m_main, &QPushButton::clicked, this, &NewFeaturesCarousel::advance);
    // The single place that reacts to a slide change, whether it came from a button or from
    // goTo(). With three slides, index 2 labels the main button kDone and going back to 1 restores
    // kNext. m_visit has to grow before showMainButtonLater() captures it, or the delayed showing
    // would carry the number of the previous visit.
    connect(m_slides, &CarouselSlides::currentChanged, this, [this](int index) {
        ++m_visit;
        m_indicator->setCurrent(index);
        m_previous->setEnabled(index > 0);
        m_main->setText(QString::fromUtf16(index == m_count - 1 ? kDone : kNext));
        if (index > 0)
            return setMainButtonShown(true);
        setMainButtonShown(false);
        showMainButtonLater(kBackToFirstMs);
    });
    window->installEventFilter(this);
    fitWindow();
    showMainButtonLater(kFirstShowMs);
}

NewFeaturesCarousel::~NewFeaturesCarousel() = default;

int NewFeaturesCarousel::currentIndex() const
{
    return m_slides->currentIndex();
}

QPushButton *NewFeaturesCarousel::mainButton() const
{
    return m_mainShown ? m_main : nullptr;
}

void NewFeaturesCarousel::goTo(int index)
{
    m_slides->setCurrentIndex(index);
}

void NewFeaturesCarousel::showMainButtonLater(int ms)
{
    // A timer cannot be recalled here, so it is outdated instead. If the user returns to the first
    // slide as visit 2 and leaves again before kBackToFirstMs is over, m_visit is 3 when the
    // callback runs and nothing happens.
    const int visit = m_visit;
    CarouselClock::current().after(ms, this, [this, visit] {
        if (visit == m_visit && currentIndex() == 0)
            setMainButtonShown(true);
    });
}

void NewFeaturesCarousel::setMainButtonShown(bool shown)
{
    // Moving between later slides asks for a button that is already there; returning early keeps
    // it from fading in again.
    if (shown == m_mainShown)
        return;
    m_mainShown = shown;
    m_mainPlace->setCurrentIndex(shown ? 1 : 0);
    if (!shown)
        return;
    auto *fade = new QPropertyAnimation(m_main->graphicsEffect(), "opacity", this);
    fade->setDuration(kButtonFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// With three slides, indexes 0 and 1 step forward and index 2 ends the dialog.
void NewFeaturesCarousel::advance()
{
    if (currentIndex() < m_count - 1)
        return goTo(currentIndex() + 1);
    finish();
}

void NewFeaturesCarousel::finish()
{
    if (!m_dontShow->isChecked())
        return closeForGood();
    // The store may answer after the dialog is gone, so the callback holds a QPointer and not a
    // bare this. If storing fails, the error is reported and the dialog stays open, so the user
    // can press the button again.
    QPointer<NewFeaturesCarousel> self(this);
    RepositoryStore::helper().put([self](Status stored) {
        if (!stored)
            return ErrorHook::report(stored.error());
        if (self)
            self->closeForGood();
    });
}

void NewFeaturesCarousel::closeForGood()
{
    accept();
    // Deferred because this can run inside the main button's own clicked signal. It also frees a
    // carousel built without WA_DeleteOnClose, which only show() sets; a repeated deleteLater() is
    // harmless.
    deleteLater();
}

// Escape and the window's close ask nothing of this dialog: only its main button ends it.
void NewFeaturesCarousel::reject() {}

void NewFeaturesCarousel::fitWindow()
{
    QWidget *window = parentWidget();
    // The dialog is a window of its own, so it needs screen coordinates, not those of its parent.
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    // Without a compositor the translucent dialog would dim black: the page itself lies under the
    // dimming. A grab delivers a resize still pending, which lands here again.
    if (!m_grabbing && m_backdrop.size() != window->size() * window->devicePixelRatio()) {
        // While this is set, the nested fitWindow() still updates the geometry but does not grab
        // again. The size test above is in device pixels: a 1280 by 800 window at ratio 1.5 needs
        // a 1920 by 1200 image. A mere move keeps the old image.
        const QScopedValueRollback grabbing(m_grabbing, true);
        m_backdrop = window->grab().toImage();
    }
    const QSize outer = kBox + QSize(2 * kMargin, 2 * kMargin);
    // In a 1280 by 800 window the outer size is 648 by 548, which puts the box at x = 316 + 24 =
    // 340 and y = 126 + 24 = 150.
    m_box->setGeometry(QRect(QPoint((width() - outer.width()) / 2 + kMargin, (height() - outer.height()) / 2 + kMargin), kBox));
}

bool NewFeaturesCarousel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed; the window still handles its own resize or move.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fitWindow();
    return QDialog::eventFilter(watched, event);
}

void NewFeaturesCarousel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitWindow();
    enter();
}

// Grows out of the middle with a little overshoot while it fades in.
void NewFeaturesCarousel::enter()
{
    // The resting geometry is read before the animation shrinks the box, and the finished handler
    // sets it once more as the final state.
    const QRect full = m_box->geometry();
    auto *opacity = new QGraphicsOpacityEffect(m_box);
    m_box->setGraphicsEffect(opacity);
    auto *group = new QParallelAnimationGroup(this);
    auto *grow = new QPropertyAnimation(m_box, "geometry", group);
    grow->setDuration(kEntranceMs);
    grow->setStartValue(QRect(full.center(), QSize(1, 1)));
    grow->setEndValue(full);
    grow->setEasingCurve(QEasingCurve::OutBack);
    auto *fade = new QPropertyAnimation(opacity, "opacity", group);
    fade->setDuration(kEntranceMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(group, &QParallelAnimationGroup::finished, m_box, [this, full] {
        // Setting null deletes the effect, so the contents are painted directly from then on.
        m_box->setGraphicsEffect(nullptr);
        m_box->setGeometry(full);
        m_box->layout()->activate();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void NewFeaturesCarousel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_backdrop);
    painter.fillRect(rect(), QColor::fromRgba(kDim));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Window));
    // The panel is drawn by the dialog from the box's present geometry, so it grows along with the
    // entrance animation. m_box's opacity effect covers only the contents, not this background.
    painter.drawRoundedRect(QRectF(m_box->geometry()), kRadius, kRadius);
}
