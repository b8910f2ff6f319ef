/*
 * Shows the account as one clickable card and routes a click by sign-in state. The user observable
 * is the single source: refresh turns it into title and line, and tap reads it again at the moment
 * of the click, so text and action follow the same value. Colours come from the card's own
 * palette, and the dimmed line is recomputed whenever that palette or the style changes.
 */
#include "view/desktop/menu/user_card.h"

#include "core/common/locator.h"
#include "core/common/text_util.h"
#include "core/logic/user/user_service_logic.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_avatar.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/menu/menu_paint.h"
#include "view/desktop/user/user_info.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 10;
constexpr qreal kRadius = 10;
// A light box: the surface's text colour, faintly.
constexpr qreal kBoxOpacity = 0.06;
constexpr qreal kLineOpacity = 0.6;
constexpr int kLinePixelSize = 11;
} // namespace

UserCard::UserCard(QWidget *parent)
    : QAbstractButton(parent)
    , m_menu(Locator::getOrPut<MenuLogic>())
    , m_index(Locator::getOrPut<IndexLogic>())
    , m_users(Locator::getOrPut<UserServiceLogic>())
    , m_title(new QLabel(this))
    , m_line(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    // A card, not a raised button: its labels take the surface's text colour.
    setBackgroundRole(QPalette::Window);
    // Button roles would give the labels the button text colour, and the tints for box and line
    // are taken from WindowText as well.
    setForegroundRole(QPalette::WindowText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    QFont small = m_line->font();
    small.setPixelSize(kLinePixelSize);
    m_line->setFont(small);
    fadeLine();

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_line);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->addWidget(new MenuAvatar(this));
    row->addLayout(texts, 1);

    connect(this, &QAbstractButton::clicked, this, &UserCard::tap);
    // Signing in, signing out or a replaced user record updates the card while it stays open.
    connect(&m_users.state.user, &ObservableBase::changed, this, &UserCard::refresh);
    refresh();
}

QString UserCard::title() const
{
    return m_title->text();
}

QString UserCard::line() const
{
    // Asks isHidden, not isVisible: a label inside a window that is not on screen yet is invisible
    // without being hidden, and its text still counts.
    return m_line->isHidden() ? QString() : m_line->text();
}

void UserCard::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // A new theme reaches a widget under the style sheet through a fresh polish, a style change.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        fadeLine();
}

void UserCard::fadeLine()
{
    QPalette faint;
    // The tint is read from the card, not from the label: the label already carries the dimmed
    // colour. Setting the label's palette does not change the card's, so changeEvent is not
    // triggered again from here.
    faint.setColor(QPalette::WindowText, MenuPaint::tint(*this, kLineOpacity));
    m_line->setPalette(faint);
}

void UserCard::paintEvent(QPaintEvent *)
{
    // QAbstractButton leaves painting to its subclasses. Only the box is drawn here; the texts are
    // child labels.
    MenuPaint::roundedBox(*this, MenuPaint::tint(*this, kBoxOpacity), kRadius);
}

void UserCard::refresh()
{
    const auto &user = m_users.state.user.value();
    if (!user) {
        m_title->setText(QString::fromUtf8(kGuestTitle));
        m_line->setText(QString::fromUtf8(kGuestLine));
        // Needed after a sign-out, since the signed-in branch has hidden the line.
        m_line->show();
        return;
    }
    // A user without a name gives an empty title, not the guest one.
    m_title->setText(TextUtil::limitText(user->name.value_or(QString())));
    m_line->hide();
}

void UserCard::tap()
{
    if (m_users.state.user.value()) {
        GlassDialog::showNewDialog(true, new UserInfo, kDialogWidth, kDialogHeight, 0);
        return;
    }
    // No entry has this key, so the highlight leaves the entry selected before; navigating alone
    // would not clear it here.
    m_menu.selectMenu(QString::fromLatin1(MenuState::kLoginKey));
    m_index.navigate(QString::fromLatin1(IndexState::kLoginRoute));
}
