/*
 * Builds the account card once, in the constructor: it asks the user service to refresh, reads the
 * record held right then and fills the labels. Those labels are also what name(), email() and
 * rowValues() read back later. header() measures and shortens the name and e-mail, so both texts
 * must be set before it runs. Logging out hands the stored record to the service for deletion,
 * with a callback that closes the window and switches menu and route to the login page.
 */
#include "view/desktop/user/user_info.h"

#include "core/common/locator.h"
#include "core/logic/user/user_service_logic.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/user/user_info_state.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {
constexpr int kLogoSize = 80;
// Stroke width of the ring, and also the inset of the filled circle, so that the ring surrounds
// the fill.
constexpr int kRing = 2;
constexpr int kRadius = 16;
constexpr int kLabelWidth = 80;
const QString kLogo = QStringLiteral(":/static/img/svg/logo_white.svg");

QColor accent(qreal opacity)
{
    QColor color = QColor::fromRgba(UserInfo::kAccent);
    color.setAlphaF(opacity);
    return color;
}

// Returns the label it was given, so a call can wrap a new one. The weight counts only when bold
// is false: set after setBold(true), it would replace the bold weight.
QLabel *sized(QLabel *label, int pixelSize, bool bold, QFont::Weight weight = QFont::Normal)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    if (!bold)
        font.setWeight(weight);
    label->setFont(font);
    return label;
}

// Changes only the alpha of the label's own text colour, so the hue still comes from the palette
// it has at the call.
void fade(QLabel *label, qreal opacity)
{
    QPalette palette = label->palette();
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(opacity);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
}

// The logo in a circle with its ring.
QPixmap logo()
{
    QPixmap picture(kLogoSize, kLogoSize);
    // A new pixmap has undefined pixels; the corners outside the circle must be transparent for
    // the header to show through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(kRing, kRing, kLogoSize - 2 * kRing, kLogoSize - 2 * kRing));
    painter.fillPath(circle, QColor(0x20, 0x20, 0x28));
    // The clip keeps the drawing inside the circle. It is lifted before the ring is drawn, since
    // the ring lies outside the circle and would be cut away.
    painter.setClipPath(circle);
    // With a size of 80 the drawing starts at 16 and is 48 wide, which leaves 16 on each side.
    QSvgRenderer(kLogo).render(&painter, QRectF(kLogoSize * 0.2, kLogoSize * 0.2, kLogoSize * 0.6, kLogoSize * 0.6));
    painter.setClipping(false);
    painter.setPen(QPen(accent(0.4), kRing));
    // A pen is centred on its path: the rectangle starts at 1 and the stroke is 2 wide, so it
    // covers 0 to 2, from the pixmap's edge to the fill.
    painter.drawEllipse(QRectF(kRing / 2.0, kRing / 2.0, kLogoSize - kRing, kLogoSize - kRing));
    return picture;
}
} // namespace

UserInfo::UserInfo(QWidget *parent)
    : QWidget(parent), m_name(new QLabel), m_email(new QLabel), m_logout(new QPushButton(tr(kLogout)))
{
    UserServiceLogic &users = Locator::getOrPut<UserServiceLogic>();
    // Must come before the read below, which takes whatever record the state holds at that moment.
    users.fetchUser();
    const std::shared_ptr<UserModel> user = users.state.user.value();
    // Reads one optional member of the record, chosen by member pointer. A missing record gives
    // nullopt just as an unset member does, so one value_or() covers both cases.
    const auto field = [&user](std::optional<QString> UserModel::*member) {
        return user ? user.get()->*member : std::nullopt;
    };
    m_name->setText(field(&UserModel::name).value_or(tr(kNoName)));
    m_email->setText(field(&UserModel::email).value_or(tr(kNoEmail)));
    const std::optional<QString> created = field(&UserModel::createAt);

    auto *heading = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(MaterialIcon::pixmap(QStringLiteral("account_circle"), accent(1), 20));
    auto *headingText = sized(new QLabel(tr(kHeading)), 15, true);
    QPalette accented = headingText->palette();
    accented.setColor(QPalette::WindowText, accent(1));
    headingText->setPalette(accented);
    heading->addWidget(icon);
    heading->addWidget(headingText);
    heading->addStretch();

    auto *info = new QVBoxLayout;
    info->setContentsMargins(20, 16, 20, 0);
    info->addLayout(heading);
    // Without a registration time the second row shows "--" and the third counts 0 days.
    const std::pair<const char *, QString> rows[] = {
        {kIdLabel, UserInfoState::maskUserId(field(&UserModel::id))},
        {kCreatedLabel, created.value_or(QString::fromLatin1(UserInfoState::kNone))},
        {kDaysLabel, QString::number(UserInfoState::calculateDaysSinceRegistration(created)) + tr(kDaysUnit)},
    };
    // m_values is filled in row order, which is the order rowValues() returns.
    for (const auto &[label, value] : rows) {
        auto *shown = sized(new QLabel(value), 14, false, QFont::Medium);
        m_values.append(shown);
        info->addWidget(infoRow(tr(label), shown));
    }

    m_logout->setCursor(Qt::PointingHandCursor);
    // Both %1 take the same argument, so text and border share one colour.
    m_logout->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 10px; "
                                           "background: transparent; font-size: 16px; padding: 10px; }")
                                .arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
    // The labels and the button were made without a parent; the layouts below hand them to the
    // widgets that own them.
    connect(m_logout, &QPushButton::clicked, this, &UserInfo::logout);

    auto *content = new QWidget;
    content->setFixedWidth(kContentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 10);
    column->addWidget(header());
    column->addLayout(info);
    // Takes up the spare height and so keeps the log-out button at the bottom.
    column->addStretch();
    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(20, 0, 20, 0);
    foot->addWidget(m_logout);
    column->addLayout(foot);
    // The page may grow wider than the content, which keeps its 320 pixels and stays centred.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(content, 0, Qt::AlignHCenter);
}

QWidget *UserInfo::header()
{
    auto *box = new QWidget;
    // The sheet's selector uses this name, so the labels inside the box do not get its background
    // and rounded corners.
    box->setObjectName(QStringLiteral("userInfoHeader"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#userInfoHeader { background: rgba(%1, %2, %3, 0.1); border-top-left-radius: "
                                      "%4px; border-top-right-radius: %4px; }")
                           .arg(qRed(kAccent))
                           .arg(qGreen(kAccent))
                           .arg(qBlue(kAccent))
                           .arg(kRadius));
    auto *picture = new QLabel;
    picture->setPixmap(logo());
    auto *shadow = new QGraphicsDropShadowEffect(picture);
    shadow->setColor(accent(0.2));
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    // The picture takes ownership of the effect.
    picture->setGraphicsEffect(shadow);
    sized(m_name, 18, true);
    sized(m_email, 14, false);
    fade(m_email, 0.7);
    for (QLabel *line : {m_name, m_email}) {
        line->setAlignment(Qt::AlignCenter);
        // Needs the fonts set above, since their metrics decide how much fits: 320 less the
        // 20-pixel margins on both sides leaves 280. A longer text ends in an ellipsis, and name()
        // or email() then returns that shortened text.
        line->setText(line->fontMetrics().elidedText(line->text(), Qt::ElideRight, kContentWidth - 40));
    }
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(m_name);
    column->addWidget(m_email);
    return box;
}

// The fixed label width lines the values up across rows; the value takes the remaining width
// through its stretch of 1. The bottom margin of 12 separates the rows.
QWidget *UserInfo::infoRow(const QString &label, QLabel *value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 12);
    auto *name = sized(new QLabel(label), 14, false);
    name->setFixedWidth(kLabelWidth);
    fade(name, 0.7);
    layout->addWidget(name);
    layout->addWidget(value, 1);
    return row;
}

QString UserInfo::name() const
{
    return m_name->text();
}

QString UserInfo::email() const
{
    return m_email->text();
}

QStringList UserInfo::rowValues() const
{
    QStringList values;
    for (const QLabel *value : m_values)
        values.append(value->text());
    return values;
}

void UserInfo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen centred on 2.5 covers exactly the pixel from 2 to 3, so the straight edges
    // stay sharp.
    const QRectF card = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    QLinearGradient tint(card.topLeft(), card.bottomRight());
    tint.setColorAt(0, accent(0.05));
    tint.setColorAt(1, accent(0.15));
    painter.setBrush(tint);
    painter.setPen(QPen(accent(0.3), 1));
    painter.drawRoundedRect(card, kRadius, kRadius);
}

void UserInfo::logout()
{
    UserServiceLogic &users = Locator::getOrPut<UserServiceLogic>();
    // A record removed while the card was open leaves nothing to delete: the card still closes.
    const auto leave = [card = QPointer<UserInfo>(this)](Status) {
        // The card may be gone by the time the callback runs, and the guarded pointer is then
        // null. The navigation below uses nothing of the card, so it happens either way.
        if (card)
            card->window()->close();
        Locator::getOrPut<MenuLogic>().selectMenu(QString::fromLatin1(MenuState::kLoginKey));
        Locator::getOrPut<IndexLogic>().navigate(QString::fromLatin1(IndexState::kLoginRoute));
    };
    // With a record, leave is handed to deleteUser(); without one it is called directly. It
    // ignores its Status, so the outcome does not change where the user ends up.
    if (const std::shared_ptr<UserModel> user = users.state.user.value())
        return users.deleteUser(user, leave);
    leave(Status());
}
