/*
 * Draws one shared command as a rounded card and reports what the user does with it. The
 * constructor builds the labels and decides from the record which buttons appear and which of them
 * work. Clicks and hovering leave as signals, so removing, downloading and previewing are left to
 * whoever listens.
 */
#include "view/desktop/market/command_market_card.h"

#include "core/common/color_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 12;
constexpr QSize kButtonMinimum(40, 35);
// Brightness factors applied to the window colour in paintEvent(); the higher one marks the card
// under the mouse.
constexpr double kShade = 1.15;
constexpr double kHoverShade = 1.35;

QPushButton *coloured(const QString &text, QRgb background, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumSize(kButtonMinimum);
    button->setCursor(Qt::PointingHandCursor);
    // name() gives the colour as #rrggbb, so an alpha value in the background is dropped.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 6px;"
                                         " padding: 0 12px; }")
                              .arg(QColor::fromRgba(background).name()));
    return button;
}
}

CommandMarketCard::CommandMarketCard(const CommandMarketModel &record, QWidget *parent)
    : QWidget(parent), m_record(record)
{
    auto *title = new QLabel(record.title, this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitlePixelSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    // Only a record marked as the user's own gets a remove button; for others m_remove is not
    // assigned here.
    if (record.myself) {
        m_remove = coloured(kRemove.toString(), kRed, this);
        connect(m_remove, &QPushButton::clicked, this, &CommandMarketCard::removeRequested);
        top->addWidget(m_remove);
    }
    auto *remark = new QLabel(record.remark, this);
    remark->setWordWrap(true);

    // A command already in use gets a grey button with no handler. It still takes the click, so
    // pressing it does not open the preview either.
    m_download = record.use ? coloured(kDownloaded.toString(), kGrey, this) : coloured(kDownload.toString(), kGreen, this);
    if (!record.use)
        connect(m_download, &QPushButton::clicked, this, &CommandMarketCard::downloadRequested);
    // Stretches between the entries share out the spare width and push the button to the right
    // edge.
    auto *facts = new QHBoxLayout;
    facts->addWidget(new QLabel(kUseNum.toString() + QString::number(record.useNum), this));
    facts->addStretch();
    facts->addWidget(new QLabel(kAuthor.toString() + record.userName, this));
    facts->addStretch();
    facts->addWidget(new QLabel(kUpdated.toString() + record.updateTime, this));
    facts->addStretch();
    facts->addWidget(m_download);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    layout->addLayout(top);
    layout->addWidget(remark);
    layout->addLayout(facts);
    setCursor(Qt::PointingHandCursor);
}

void CommandMarketCard::enterEvent(QEnterEvent *)
{
    // Set before the update, since paintEvent() picks the shade from it. Moving onto a child label
    // or button does not count as leaving, so the card stays lit there.
    m_hovered = true;
    update();
    emit hoverChanged(true);
}

void CommandMarketCard::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
    emit hoverChanged(false);
}

void CommandMarketCard::mouseReleaseEvent(QMouseEvent *event)
{
    // The release is delivered here even when the mouse was dragged off the card after the press.
    // Checking the position lets the user cancel a click that way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit previewRequested();
}

void CommandMarketCard::paintEvent(QPaintEvent *)
{
    // Read at each paint, so the card follows a change of palette without being rebuilt.
    const QColor page = palette().color(QPalette::Window);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(rect(), kRadius, kRadius);
    painter.fillPath(card, ColorUtil::adjustColorBrightness(page, m_hovered ? kHoverShade : kShade));
}
