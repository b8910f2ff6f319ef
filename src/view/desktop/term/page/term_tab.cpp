/*
 * Keeps a pane's tab strip matched to the shared TermState. New sessions remake the tabs, and a
 * new active key marks its tab and scrolls to it. Scrolling and range changes lead to
 * updateScrollFade, whose two observables make followFades show the arrows and fade the edges. A
 * click on a tab writes the active key and emits keysWanted; the marking comes back through the
 * observer. Steps that need finished layout sizes are posted with zero timers.
 */
#include "view/desktop/term/page/term_tab.h"

#include "core/common/locator.h"
#include "view/common/glass_dialog.h"
#include "view/look/icon_button.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/term/page/fast_connect_widget.h"
#include "view/desktop/term/page/term_tab_item.h"
#include "view/desktop/term/page/term_tab_menu.h"
#include "view/desktop/term/page/widget_retirement.h"
#include "view/desktop/term/term_logic.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>
#include <QWheelEvent>

namespace {
const QString kOpenMenuIcon = QStringLiteral("chevron_left");
const QString kClosedMenuIcon = QStringLiteral("menu");
const QString kAddIcon = QStringLiteral("add");
const QString kLeftIcon = QStringLiteral("chevron_left");
const QString kRightIcon = QStringLiteral("chevron_right");
constexpr int kButtonSize = 40;
constexpr int kArrowWidth = 28;
}

// m_state is taken from m_logic, so m_logic has to be declared before it in the class.
TermTab::TermTab(int pane, QWidget *parent)
    : QWidget(parent), m_pane(pane), m_logic(Locator::getOrPut<TermLogic>()), m_state(m_logic.state),
      m_index(Locator::getOrPut<IndexLogic>().state())
{
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // The buttons go in before the row because the layout places widgets from left to right in the
    // order they are added.
    buildButtons(layout);
    buildRow(layout);
    connect(&m_state.terms(pane), &ObservableBase::changed, this, &TermTab::followTerms);
    connect(&m_state.activeKey(pane), &ObservableBase::changed, this, &TermTab::followActive);
    connect(&m_state.splitTerms, &ObservableBase::changed, this, &TermTab::followMargins);
    connect(&m_state.panelWidth, &ObservableBase::changed, this, &TermTab::followMargins);
    connect(&canScrollLeft, &ObservableBase::changed, this, &TermTab::followFades);
    connect(&canScrollRight, &ObservableBase::changed, this, &TermTab::followFades);
    followTerms();
    followMargins();
    followFades();
    // followTerms returns early for a pane without sessions and posts nothing, so the first
    // measurement is posted here as well.
    QTimer::singleShot(0, this, &TermTab::safeUpdateScrollFade);
}

void TermTab::buildButtons(QHBoxLayout *layout)
{
    // Only the main pane has a back button. m_back is not set in the split pane, so followBackIcon
    // is called and connected inside this branch only.
    if (m_pane == TermState::kMainPane) {
        m_back = new IconButton(kOpenMenuIcon, QSize(kButtonSize, kButtonSize), this);
        connect(m_back, &IconButton::clicked, this, [] { showHosts(IndexState::kMenuWidth); });
        connect(&m_index.menuWidth, &ObservableBase::changed, this, &TermTab::followBackIcon);
        followBackIcon();
        layout->addWidget(m_back);
    }
    m_add = new IconButton(kAddIcon, QSize(kButtonSize, kButtonSize), this);
    connect(m_add, &IconButton::clicked, this, &TermTab::showFastConnectWidget);
    layout->addWidget(m_add);
    layout->addSpacing(kMargin);
}

void TermTab::buildRow(QHBoxLayout *layout)
{
    m_left = new IconButton(kLeftIcon, QSize(kArrowWidth, kButtonSize), this);
    m_left->setToolTip(QString::fromUtf8(kScrollLeftTip));
    connect(m_left, &IconButton::clicked, this, &TermTab::scrollLeft);
    m_right = new IconButton(kRightIcon, QSize(kArrowWidth, kButtonSize), this);
    m_right->setToolTip(QString::fromUtf8(kScrollRightTip));
    connect(m_right, &IconButton::clicked, this, &TermTab::scrollRight);

    m_row = new QWidget;
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    // The stretch stays the last entry and pushes the tabs to the left; addItem counts on it being
    // there.
    m_rowLayout->addStretch();
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row fills the viewport when the tabs are few and becomes wider than it, and so
    // scrollable, when their minimum widths need more.
    m_area->setWidgetResizable(true);
    m_area->setWidget(m_row);
    m_area->viewport()->setAutoFillBackground(false);
    // setWidget switches this fill on for the widget it is given, so it has to be switched off
    // after that call.
    m_row->setAutoFillBackground(false);
    // The scroll area would otherwise handle wheel events over the tabs itself; eventFilter takes
    // them first.
    m_area->viewport()->installEventFilter(this);
    m_fade = new QGraphicsOpacityEffect(m_area);
    m_area->setGraphicsEffect(m_fade);
    connect(scrollBar(), &QScrollBar::valueChanged, this, &TermTab::updateScrollFade);
    // Added tabs or a resized strip can change the range while the offset stays put, so the value
    // signal alone would miss them.
    connect(scrollBar(), &QScrollBar::rangeChanged, this, &TermTab::updateScrollFade);

    layout->addWidget(m_left);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_right);
}

QScrollBar *TermTab::scrollBar() const
{
    return m_area->horizontalScrollBar();
}

// Tabs are made anew only when the pane's sessions change, not when one is stored again.
void TermTab::followTerms()
{
    const QStringList ids = m_state.terms(m_pane).ids();
    QStringList shown;
    for (TermTabItem *item : m_items)
        shown << item->session()->id;
    // The lists are compared in order, so a changed order remakes the tabs as well.
    if (ids == shown)
        return;
    // A close click can lead back here through closeTerm while the clicked item is still emitting
    // its signal. Deleting the item on the spot would destroy it in the middle of that call.
    for (TermTabItem *item : m_items)
        WidgetRetirement::retire(item);
    m_items.clear();
    for (const QString &id : ids)
        addItem(id);
    // New items have not been told which of them is active, and the active key itself may not have
    // changed.
    followActive();
    QTimer::singleShot(0, this, &TermTab::safeUpdateScrollFade);
}

void TermTab::addItem(const QString &id)
{
    auto *item = new TermTabItem(m_state.terms(m_pane).find(id), m_row);
    // The handlers hold the id, not the item or the session, and look up what they need when they
    // run.
    connect(item, &TermTabItem::clicked, this, [this, id] {
        m_state.activeKey(m_pane).set(id);
        // Emitted even if the tab was active already, so a click on it still brings the keyboard
        // back to the terminal.
        emit keysWanted(m_pane);
    });
    connect(item, &TermTabItem::closeClicked, this, [this, id] { closeFromButton(id); });
    connect(item, &TermTabItem::menuRequested, this, [this, id](const QPoint &at) { showMenu(id, at); });
    // The last place belongs to the stretch. With two tabs the layout counts 3 entries, so the new
    // tab goes in at index 2, behind both tabs.
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, item);
    m_items.append(item);
}

void TermTab::followActive()
{
    const QString active = m_state.activeKey(m_pane).value();
    for (TermTabItem *item : m_items)
        item->setActive(item->session()->id == active);
    // Once the row has laid out the tab.
    QTimer::singleShot(0, this, [this] { revealActive(false); });
}

// The active tab is scrolled clear of the fading edges. An arrow that comes or goes with the new
// offset changes the room of the row, so the tab is put in view once more after that.
void TermTab::revealActive(bool settled)
{
    const QString active = m_state.activeKey(m_pane).value();
    // The margin is the width of one fading edge, rounded up: a share of 0.05 in a viewport 410
    // wide would give 20.5 and so 21. Without an active tab nothing scrolls.
    for (TermTabItem *item : m_items)
        if (item->session()->id == active)
            m_area->ensureWidgetVisible(item, qCeil(m_area->viewport()->width() * kFadeShare), 0);
    // The flag limits this to one repeat; without it the timers would go on posting each other.
    if (!settled)
        QTimer::singleShot(0, this, [this] { revealActive(true); });
}

void TermTab::followMargins()
{
    // The wide margin is for a strip with neither a split pane nor an open panel beside it.
    const bool wide = m_state.splitTerms.isEmpty() && m_state.panelWidth.value() == 0;
    layout()->setContentsMargins(kMargin, kMargin, wide ? kWideRightMargin : kRightMargin, kMargin);
}

void TermTab::followBackIcon()
{
    m_back->setIconName(m_index.menuWidth.value() > 0 ? kOpenMenuIcon : kClosedMenuIcon);
}

// A hidden arrow gives its room to the row; an edge fades only while the row goes on past it.
void TermTab::followFades()
{
    // Showing or hiding an arrow changes the viewport's width and with it the scroll range, so
    // this can lead back to updateScrollFade through rangeChanged.
    m_left->setVisible(canScrollLeft.value());
    m_right->setVisible(canScrollRight.value());
    QLinearGradient mask(0, 0, 1, 0);
    // Positions from 0 to 1 span the whole area in this mode, so the mask need not be made again
    // when the strip is resized.
    mask.setCoordinateMode(QGradient::ObjectBoundingMode);
    // Only the alpha of the mask counts: black keeps the tabs as they are, transparent hides them.
    mask.setColorAt(0, canScrollLeft.value() ? Qt::transparent : Qt::black);
    mask.setColorAt(kFadeShare, Qt::black);
    mask.setColorAt(1 - kFadeShare, Qt::black);
    mask.setColorAt(1, canScrollRight.value() ? Qt::transparent : Qt::black);
    m_fade->setOpacityMask(mask);
    // With both ends opaque the mask would change nothing, so the effect is switched off.
    m_fade->setEnabled(canScrollLeft.value() || canScrollRight.value());
}

void TermTab::updateScrollFade()
{
    const int offset = scrollBar()->value();
    // The slack keeps an offset very near an end from counting as scrollable. With a slack of 2
    // and a maximum of 300, 297 still shows the right arrow and 298 does not. When all tabs fit,
    // the maximum is 0 and both flags are false.
    canScrollLeft.set(offset > kFadeSlack);
    canScrollRight.set(offset < scrollBar()->maximum() - kFadeSlack);
}

void TermTab::safeUpdateScrollFade()
{
    scrollBar()->setValue(scrollBar()->value());
    // The scroll bar signals only a real change of value, so the flags are refreshed by a direct
    // call.
    updateScrollFade();
}

void TermTab::scrollLeft()
{
    scrollBy(-kScrollStep);
}

void TermTab::scrollRight()
{
    scrollBy(kScrollStep);
}

void TermTab::scrollBy(int delta)
{
    // No start value is set, so the animation begins at the current offset. The bar's own signal
    // keeps the fades up to date along the way.
    auto *animation = new QPropertyAnimation(scrollBar(), "value", this);
    animation->setDuration(kScrollMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The target is held within the range: at 380 of 400, a step of 200 ends at 400.
    animation->setEndValue(qBound(0, scrollBar()->value() + delta, scrollBar()->maximum()));
    connect(animation, &QPropertyAnimation::finished, this, &TermTab::safeUpdateScrollFade);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The wheel turns the row sideways: turning it towards the user moves on to later tabs.
void TermTab::wheelBy(QWheelEvent *event)
{
    // Devices that report pixels are followed exactly; others give an angle, where a common wheel
    // notch is 120 and so moves the row by 120 pixels. Turning towards the user gives a negative
    // value, and subtracting it raises the offset.
    const int delta = event->pixelDelta().isNull() ? event->angleDelta().y() : event->pixelDelta().y();
    scrollBar()->setValue(qBound(0, scrollBar()->value() - delta, scrollBar()->maximum()));
    safeUpdateScrollFade();
    event->accept();
}

// Serves the parts of the strip outside the scroll area's viewport, such as its margins.
void TermTab::wheelEvent(QWheelEvent *event)
{
    wheelBy(event);
}

bool TermTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area->viewport() || event->type() != QEvent::Wheel)
        return false;
    wheelBy(static_cast<QWheelEvent *>(event));
    // True ends the event here, so the scroll area does not act on the same turn of the wheel.
    return true;
}

void TermTab::closeFromButton(const QString &id)
{
    m_logic.closeTerm(id);
    // This has to come after closeTerm, since it asks what is left. With both panes empty there is
    // no terminal to focus, and the hosts page is shown with the menu closed.
    if (m_state.mainTerms.isEmpty() && m_state.splitTerms.isEmpty())
        return showHosts(kClosedMenuWidth);
    // If only this pane has become empty, the page's focusTerminal goes on to the other one.
    emit keysWanted(m_pane);
}

void TermTab::showMenu(const QString &id, const QPoint &globalPos)
{
    TermTabMenu::open(m_logic, id, m_pane, globalPos, this, [this](TermTabMenu::Outcome outcome) {
        if (outcome.rowChanged)
            QTimer::singleShot(0, this, &TermTab::safeUpdateScrollFade);
        // The menu's outcome names the pane for the keyboard, which need not be the one this strip
        // belongs to.
        emit keysWanted(outcome.keysPane);
    });
}

// Quick connect opens its hosts in the main pane, whichever strip asked for it.
void TermTab::showFastConnectWidget()
{
    GlassDialog::showNewDialog(true, new FastConnectWidget, kDialogSize, kDialogSize);
}

void TermTab::showHosts(double menuWidth)
{
    Locator::getOrPut<MenuLogic>().selectMenu(QString::fromLatin1(MenuState::kHostsKey));
    IndexLogic &index = Locator::getOrPut<IndexLogic>();
    index.navigate(QString::fromLatin1(IndexState::kHostsRoute));
    // The back button passes the open width and the last close passes the closed one. In the main
    // pane the change reaches followBackIcon through its observer.
    index.state().menuWidth.set(menuWidth);
}
