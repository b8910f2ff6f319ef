/*
 * Presents one SynV2 backup as a rounded card. The constructor reads the counts out of the
 * backup's JSON text and builds the labels and icons once; nothing updates them later, so changed
 * data needs a new card. The buttons only emit signals, and whoever made the card decides which
 * backup they concern.
 */
#include "view/desktop/sync/cloud_card.h"

#include "core/common/color_util.h"
#include "core/common/time_format.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 14;
constexpr int kRadius = 12;
constexpr int kButtonIconSize = 22;
constexpr int kDarkLightness = 128;
const char kMissing[] = "-";

QString countOf(const QJsonObject &counts, const char *key)
{
    // A number is shown as a whole number, so {"hosts": 12} gives "12". A missing key, or a value
    // of another type such as the string "12", gives "-" rather than a misleading 0.
    const QJsonValue value = counts.value(QString::fromLatin1(key));
    return value.isDouble() ? QString::number(value.toInteger()) : QString::fromLatin1(kMissing);
}

QColor faded(const QColor &color, qreal opacity)
{
    QColor result = color;
    result.setAlphaF(opacity);
    return result;
}
} // namespace

CloudCard::CloudCard(const SynV2 &cloud, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(tr(kTimePrefix) + TimeFormat::formatDate(cloud.createAt.toLocalTime(), QString::fromLatin1(kTimePattern))))
    , m_download(new QToolButton)
    , m_delete(new QToolButton)
{
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(kTitlePixelSize);
    m_title->setFont(titleFont);

    // Text that is not a JSON object yields an empty object here, so the card is still built, with
    // "-" for the three counts and "- kb" for the size.
    const QJsonObject counts = QJsonDocument::fromJson(cloud.numberContent.toUtf8()).object();
    // Taken from the palette once, at construction. Icons and labels keep this colour, while
    // paintEvent() reads the palette anew for the background.
    const QColor itemColor = faded(palette().color(QPalette::WindowText), kItemOpacity);
    // The order here is the order on screen and also that of itemTexts(), because the labels are
    // appended to m_items in the loop below. Callers that pick an item by position depend on it.
    const std::pair<const char *, QString> items[] = {
        {"terminal", countOf(counts, "hosts")},
        {"code", countOf(counts, "commands")},
        {"description", countOf(counts, "notes")},
        {"download", countOf(counts, "size") + QString::fromLatin1(kSizeUnit)},
    };
    auto *row = new QHBoxLayout;
    row->setSpacing(kItemSpacing);
    for (const auto &[icon, value] : items) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(kIconGap);
        auto *image = new QLabel;
        image->setPixmap(MaterialIcon::pixmap(QString::fromLatin1(icon), itemColor, kItemPixelSize));
        auto *label = new QLabel(value);
        QFont font = label->font();
        font.setPixelSize(kItemPixelSize);
        label->setFont(font);
        QPalette tinted = label->palette();
        tinted.setColor(QPalette::WindowText, itemColor);
        label->setPalette(tinted);
        m_items.append(label);
        pair->addWidget(image);
        pair->addWidget(label);
        row->addLayout(pair);
    }
    // Collects the spare width at the end so that the items stay together at the left.
    row->addStretch();

    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(m_title);
    texts->addLayout(row);

    const QColor text = palette().color(QPalette::WindowText);
    m_download->setToolTip(tr(kDownload));
    m_download->setIcon(MaterialIcon::icon(QStringLiteral("download"), text, kButtonIconSize));
    m_delete->setToolTip(tr(kDelete));
    m_delete->setIcon(MaterialIcon::icon(QStringLiteral("delete"), QColor::fromRgba(CustomAppTheme::kRed), kButtonIconSize));
    for (QToolButton *button : {m_download, m_delete}) {
        button->setAutoRaise(true);
        button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
        button->setCursor(Qt::PointingHandCursor);
    }
    // Signal to signal: the click is passed on without the backup's id, which the receiver has to
    // supply.
    connect(m_download, &QToolButton::clicked, this, &CloudCard::downloadClicked);
    connect(m_delete, &QToolButton::clicked, this, &CloudCard::deleteClicked);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    // The texts take the free width and keep both buttons at the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(m_download);
    layout->addWidget(m_delete);
}

QString CloudCard::titleText() const
{
    return m_title->text();
}

QStringList CloudCard::itemTexts() const
{
    QStringList texts;
    for (const QLabel *item : m_items)
        texts.append(item->text());
    return texts;
}

void CloudCard::paintEvent(QPaintEvent *)
{
    const QColor page = palette().color(QPalette::Window);
    // Lightness runs from 0 to 255 and decides which factor applies: a page at 127 counts as dark,
    // one at 128 as light.
    const bool dark = page.lightness() < kDarkLightness;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorUtil::adjustColorBrightness(page, dark ? kDarkFactor : kLightFactor));
    painter.drawRoundedRect(rect(), kRadius, kRadius);
}
