/*
 * Shows one notice as a card and decides whether it is visible at all. Two observables drive it,
 * the notice in MenuLogic's state and the active status record; a change of either runs the same
 * refresh, which compares the notice's id with the one last dismissed. Closing the card hides it
 * and hands that id to the status logic, while the view button opens the notice's link. The button
 * handlers read the notice anew from the state, so they act on the current one.
 */
#include "view/desktop/menu/notice_card.h"

#include "core/common/error_hook.h"
#include "core/common/external_open.h"
#include "core/common/locator.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/menu/menu_paint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 12;
constexpr qreal kRadius = 10;
constexpr int kCloseIconSize = 16;
constexpr qreal kContentOpacity = 0.7;
const QLatin1StringView kTitleField("title");
const QLatin1StringView kContentField("content");
const QLatin1StringView kUrlField("url");
const QLatin1StringView kIdField("id");

// Texts on the secondary colour are black in both UI themes.
QPalette onSecondary(qreal opacity)
{
    // Only WindowText is set; the other roles stay unset in this palette and are still inherited
    // from the parent widget.
    QColor text(Qt::black);
    text.setAlphaF(opacity);
    QPalette palette;
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

QLabel *wrappedLabel(QWidget *parent, qreal opacity)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setPalette(onSecondary(opacity));
    return label;
}
} // namespace

NoticeCard::NoticeCard(QWidget *parent)
    : QWidget(parent)
    , m_menu(Locator::getOrPut<MenuLogic>())
    , m_status(Locator::getOrPut<ActiveStatusServiceLogic>())
    , m_title(wrappedLabel(this, 1))
    , m_content(wrappedLabel(this, kContentOpacity))
{
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    auto *view = new QPushButton(QString::fromUtf8(kViewText), this);
    view->setFlat(true);
    // The text is fixed to black because the card's fill does not follow the UI theme; a theme
    // colour could vanish on it.
    view->setStyleSheet(QStringLiteral("background: transparent; color: black; border: none; padding: 4px 0; font-weight: bold;"));
    view->setCursor(Qt::PointingHandCursor);
    m_view = view;
    auto *close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setIcon(MaterialIcon::icon(QStringLiteral("close"), Qt::black, kCloseIconSize));
    close->setCursor(Qt::PointingHandCursor);
    m_close = close;

    auto *actions = new QHBoxLayout;
    actions->addWidget(m_view);
    actions->addStretch(1);
    actions->addWidget(m_close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding / 2);
    column->addWidget(m_title);
    column->addWidget(m_content);
    column->addLayout(actions);

    connect(m_view, &QAbstractButton::clicked, this, &NoticeCard::openUrl);
    connect(m_close, &QAbstractButton::clicked, this, &NoticeCard::dismiss);
    connect(&m_menu.state().notice, &ObservableBase::changed, this, &NoticeCard::refresh);
    // The status record may arrive or change after the notice did, and that alone can hide or show
    // the card.
    connect(&m_status.state.activeStatus, &ObservableBase::changed, this, &NoticeCard::refresh);
    // Neither signal fires for values that were already there, so the first state is read by hand.
    refresh();
}

QString NoticeCard::idOf(const QJsonObject &notice)
{
    // Going through QVariant accepts a number as well as a string, where QJsonValue::toString()
    // alone would give an empty text for 7. A notice without an id yields an empty string.
    return notice.value(kIdField).toVariant().toString();
}

QAbstractButton *NoticeCard::viewButton() const
{
    return m_view;
}

QAbstractButton *NoticeCard::closeButton() const
{
    return m_close;
}

void NoticeCard::paintEvent(QPaintEvent *)
{
    MenuPaint::roundedBox(*this, QColor::fromRgba(CustomAppTheme::kSecondary), kRadius);
}

bool NoticeCard::isUnread(const QJsonObject &notice) const
{
    // Without a status record nothing has been dismissed yet.
    const auto &status = m_status.state.activeStatus.value();
    // Only the last dismissed id is compared: with "7" recorded, notice 7 is read, while 8 and
    // also 6 count as unread.
    return !status || status->noticeRead != idOf(notice);
}

void NoticeCard::refresh()
{
    const auto &notice = m_menu.state().notice.value();
    if (!notice || !isUnread(*notice)) {
        // An explicit hide also keeps the card from appearing together with its parent when the
        // menu is first shown.
        hide();
        return;
    }
    m_title->setText(notice->value(kTitleField).toString());
    m_content->setText(notice->value(kContentField).toString());
    // A missing url reads as an empty string, so a notice without a link gets no view button.
    m_view->setVisible(!notice->value(kUrlField).toString().isEmpty());
    show();
}

void NoticeCard::openUrl()
{
    const auto &notice = m_menu.state().notice.value();
    // The notice can be reset to none by a later reply, so a click must not assume there is one.
    if (!notice)
        return;
    // Nobody waits for the browser: a refusal goes where unawaited failures go.
    const Status opened = ExternalOpen::openUrl(notice->value(kUrlField).toString());
    if (!opened)
        ErrorHook::report(opened.error());
}

void NoticeCard::dismiss()
{
    const auto &notice = m_menu.state().notice.value();
    if (!notice)
        return;
    // Gone at once; the stored record keeps it hidden from then on.
    hide();
    // The id passes through idOf here as in isUnread, so both sides of the later comparison have
    // the same form.
    m_status.noticeRead(idOf(*notice));
}
