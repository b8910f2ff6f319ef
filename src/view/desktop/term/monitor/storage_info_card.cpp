/*
 * Shows disk usage as a card that is rebuilt only when its visible content would change. setData
 * reduces a reading to the strings it would put on screen, compares them with those of the last
 * build, and on a difference clears the layout and fills it again. One ratio per file system
 * drives the bar's length, its colour and part of that comparison, so the three agree. Without a
 * root file system the card holds just a placeholder, even if other file systems were reported.
 */
#include "storage_info_card.h"

#include "core/model/size_formatter.h"
#include "view/look/custom_app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr int kMinimumHeight = 120;
constexpr int kDot = 12;
constexpr int kTrack = 8;
const QString kNoPercent = QStringLiteral("-");

// A track with a fill as wide as the ratio.
class UsageTrack : public QWidget
{
public:
    // Expects a ratio already within 0..1, as usedRatio returns it; the fill's width is not
    // clamped here.
    UsageTrack(double ratio, QColor color, QWidget *parent) : QWidget(parent), m_ratio(ratio), m_color(color)
    {
        setFixedHeight(kTrack);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool dark = palette().color(QPalette::Window).lightness() < 128;
        // lighter() with a factor below 100 darkens, so 93 gives a track slightly darker than a
        // light window, while 120 gives one brighter than a dark window.
        painter.setBrush(palette().color(QPalette::Window).lighter(dark ? 120 : 93));
        painter.drawRoundedRect(rect(), kTrack / 2, kTrack / 2);
        // The gradient spans the whole track, not the fill: at a ratio of 0.5 an opaque colour has
        // faded only to alpha 0.85 where the fill ends, and a full bar reaches 0.7.
        QLinearGradient fill(0, 0, width(), 0);
        QColor end = m_color;
        end.setAlphaF(0.7f);
        fill.setColorAt(0, m_color);
        fill.setColorAt(1, end);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(0, 0, width() * m_ratio, height()), kTrack / 2, kTrack / 2);
    }

private:
    double m_ratio;
    QColor m_color;
};

QLabel *label(const QString &text, int size, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("RobotoMono"));
    font.setPixelSize(size);
    label->setFont(font);
    return label;
}

} // namespace

StorageInfoCard::StorageInfoCard(QWidget *parent) : QFrame(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("storageInfoCard"));
    m_layout->setContentsMargins(16, 12, 16, 12);
    setData({});
}

QColor StorageInfoCard::usageColor(double ratio)
{
    // Tested from the highest band down, so each limit belongs to the band above it: 0.8 takes the
    // second colour, 0.79 the third.
    if (ratio >= 0.9)
        return QColor::fromRgba(0xFFFF2E63);
    if (ratio >= 0.8)
        return QColor::fromRgba(0xFFFF4500);
    if (ratio >= 0.6)
        return QColor::fromRgba(0xFFFFA500);
    if (ratio >= 0.4)
        return QColor::fromRgba(0xFFFFFF66);
    if (ratio >= 0.2)
        return QColor::fromRgba(0xFF00FF7F);
    return QColor::fromRgba(0xFF00FA9A);
}

QString StorageInfoCard::formatKBRounded(qint64 kb)
{
    return SizeFormatter::formatSize(kb, 1, SizeFormatter::Unit::Kilobyte);
}

// What the card shows of the disks: a new reading that changes none of it leaves the card as it is.
QStringList StorageInfoCard::shownOf(const FileSystemData &data)
{
    const std::optional<FileSystemInfo> root = data.getRoot();
    if (!root)
        return {};
    // Whatever the card draws from a reading must be in this list, or a change to it would not
    // trigger a rebuild. The ratio stands for the bar's length and colour, which can move while
    // the rounded sizes stay the same.
    QStringList shown = {root->percent};
    for (const FileSystemInfo &info : data.fsSize)
        shown << info.mount << sizesText(info) << QString::number(usedRatio(info));
    return shown;
}

QString StorageInfoCard::sizesText(const FileSystemInfo &info)
{
    return formatKBRounded(info.size - info.available) + QStringLiteral(" / ") + formatKBRounded(info.size);
}

void StorageInfoCard::setData(const FileSystemData &data)
{
    QStringList shown = shownOf(data);
    // m_shown has no value before the first call, so the constructor's call gets past this test
    // even with an empty list and builds the placeholder.
    if (m_shown && *m_shown == shown)
        return;
    m_shown = std::move(shown);
    // takeAt hands the item over but the item does not own its widget, so both are deleted. For
    // the spacing item widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Reset before the early returns below, which leave the card without a scroll area.
    m_scrolls = false;
    const std::optional<FileSystemInfo> root = data.getRoot();
    if (!root) {
        QLabel *empty = label(QString::fromUtf8(kEmpty), 14, this);
        empty->setObjectName(QStringLiteral("storageEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(kMinimumHeight);
        m_layout->addWidget(empty);
        return;
    }
    // In a widget of its own, so the next setData removes it with the rest.
    auto *headerBox = new QWidget(this);
    auto *header = new QHBoxLayout(headerBox);
    header->setContentsMargins(0, 0, 0, 0);
    QLabel *title = label(QString::fromUtf8(kTitle), 14, headerBox);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(QColor::fromRgba(CustomAppTheme::kPrimary).name()));
    QLabel *percent = label(root->percent.isEmpty() ? kNoPercent : root->percent, 14, headerBox);
    percent->setObjectName(QStringLiteral("storagePercent"));
    percent->setStyleSheet(QStringLiteral("color: %1; font-weight: 600").arg(QColor::fromRgba(CustomAppTheme::kSecondary).name()));
    header->addWidget(title);
    header->addStretch();
    header->addWidget(percent);
    m_layout->addWidget(headerBox);
    m_layout->addSpacing(12);
    auto *rows = new QWidget(this);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(12);
    for (const FileSystemInfo &info : data.fsSize)
        rowsLayout->addWidget(row(info));
    // With kScrollFrom at 4, three file systems sit directly in the card and a fourth moves them
    // all into an area of fixed height.
    if (data.fsSize.size() < kScrollFrom) {
        m_layout->addWidget(rows);
        return;
    }
    m_scrolls = true;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("storageScroll"));
    scroll->setFixedHeight(kScrollHeight);
    // Lets the rows follow the width of the viewport, so the bars stretch with the card.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the rows, so deleting it in the next rebuild deletes them
    // too.
    scroll->setWidget(rows);
    m_layout->addWidget(scroll);
}

double StorageInfoCard::usedRatio(const FileSystemInfo &info)
{
    // "45%" loses its sign and gives 0.45. Text without the sign or with no number before it falls
    // through to the sizes, where 1000 in size with 250 available gives 0.75. A size of zero gives
    // 0 rather than a division by zero.
    QString percent = info.percent.trimmed();
    if (percent.endsWith(QLatin1Char('%'))) {
        percent.chop(1);
        bool ok = false;
        const double value = percent.toDouble(&ok);
        if (ok)
            return std::clamp(value / 100.0, 0.0, 1.0);
    }
    const qint64 used = info.size - info.available;
    return info.size == 0 ? 0 : std::clamp(double(used) / double(info.size), 0.0, 1.0);
}

QWidget *StorageInfoCard::row(const FileSystemInfo &info)
{
    const double ratio = usedRatio(info);
    const QColor color = usageColor(ratio);
    // Created without a parent; adding it to the rows' layout in setData gives it one.
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *line = new QHBoxLayout;
    auto *dot = new QLabel(row);
    dot->setFixedSize(kDot, kDot);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px").arg(color.name()));
    QLabel *mount = label(info.mount, 14, row);
    // A label otherwise asks for the full width of its text; this lets a long mount path be cut
    // off instead of widening the card.
    mount->setMinimumWidth(1);
    QLabel *sizes = label(sizesText(info), 12, row);
    line->addWidget(dot);
    line->addSpacing(8);
    line->addWidget(mount, 1);
    line->addSpacing(8);
    line->addWidget(sizes);
    layout->addLayout(line);
    layout->addWidget(new UsageTrack(ratio, color, row));
    return row;
}
