/*
 * Plots CPU percentages over time as faintly filled lines, one per key of the history. setHistory
 * receives the whole history on each call, has makeLines rebuild series and axes when the keys
 * differ from those of the last call, and then replaces the points of the line at the same index.
 * m_keys, m_lines, m_x and m_y change together in makeLines, and both axes are null while there
 * are no keys. Hovering an area leads to showPoint, which puts the formatted point in a tooltip.
 */
#include "cpu_usage_history_chart.h"

#include "view/look/custom_app_theme.h"

#include <QAreaSeries>
#include <QChart>
#include <QDateTime>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int kLineWidth = 2;
constexpr double kLineOpacity = 0.8;
constexpr double kAreaOpacity = 0.05;
constexpr double kGridOpacity = 0.15;
constexpr double kGridWidth = 0.6;
constexpr QRgb kSeriesColors[] = {0xFF517DF4, 0xFF44E8DA, 0xFF46ADC5, 0xFF04876F, 0xFF1E90FF,
                                  0xFF7DF9FF, 0xFF8A2BE2, 0xFF9400D3, 0xFFFF00FF};

// Replaces the colour's alpha rather than scaling it, so a colour that is already translucent can
// be passed in again.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

CpuUsageHistoryChart::CpuUsageHistoryChart(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setBackgroundVisible(false);
    chart()->setMargins({});
    setStyleSheet(QStringLiteral("background: transparent"));
}

QColor CpuUsageHistoryChart::paletteColor(const QString &text)
{
    // A stable hash: qHash is seeded per process.
    quint32 hash = 0;
    // Unsigned arithmetic wraps on long keys, which keeps the result defined. "cpu1" hashes to
    // 3060617, which leaves 5 modulo 9 and picks the sixth colour.
    for (QChar c : text)
        hash = hash * 31 + c.unicode();
    return QColor::fromRgba(kSeriesColors[hash % std::size(kSeriesColors)]);
}

QColor CpuUsageHistoryChart::lineColor(const QString &key)
{
    if (key == QLatin1String("avg"))
        return withAlpha(QColor::fromRgba(CustomAppTheme::kPrimary), kLineOpacity);
    if (key == QLatin1String("cpu0"))
        return withAlpha(QColor::fromRgba(CustomAppTheme::kSecondary), kLineOpacity);
    return paletteColor(key);
}

QString CpuUsageHistoryChart::pointText(const QString &key, const CpuUsagePoint &point)
{
    const QString name = key == QLatin1String("avg") ? QString::fromUtf8(kAverageName) : key;
    const QString time = QDateTime::fromSecsSinceEpoch(point.timestamp).toString(QStringLiteral("HH:mm:ss"));
    return QStringLiteral("%1: %2% (%3)").arg(name).arg(point.usage, 0, 'f', 1).arg(time);
}

void CpuUsageHistoryChart::setHistory(const TermMonitor::CpuHistory &history)
{
    // The bounds start crossed, so first stays above last until a point is seen. That covers an
    // empty history as well as keys without points.
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    QStringList keys;
    for (const auto &[key, points] : history) {
        keys << key;
        for (const CpuUsagePoint &point : points) {
            first = std::min(first, point.timestamp);
            last = std::max(last, point.timestamp);
        }
    }
    if (first > last) {
        // Also empties m_keys, so the next history with points counts as changed and gets its axes
        // back before they are used below.
        makeLines({});
        chart()->setTitle(QString::fromUtf8(kNoData));
        return;
    }
    chart()->setTitle(QString());
    // The lines stay while the keys do: a new sample only moves their points.
    if (keys != m_keys)
        makeLines(keys);
    // A single timestamp would give a range of no width: 1000 alone becomes 1000 to 1001.
    m_x->setRange(double(first), double(std::max(last, first + 1)));
    const QPen grid(withAlpha(palette().color(QPalette::Mid), kGridOpacity), kGridWidth);
    for (QValueAxis *axis : {m_x, m_y}) {
        if (axis->gridLinePen() != grid)
            axis->setGridLinePen(grid);
    }
    // The index is shared because the keys were collected in the order of the history.
    for (qsizetype i = 0; i < history.size(); ++i) {
        QList<QPointF> points;
        points.reserve(history[i].second.size());
        for (const CpuUsagePoint &point : history[i].second)
            points.append({double(point.timestamp), point.usage});
        m_lines[i]->replace(points);
    }
}

void CpuUsageHistoryChart::makeLines(const QStringList &keys)
{
    QChart *chart = this->chart();
    // This deletes the areas together with their lines, so the pointers in m_lines must be dropped
    // before anyone uses them again.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    m_lines.clear();
    m_keys = keys;
    m_x = m_y = nullptr;
    if (keys.isEmpty())
        return;
    m_x = new QValueAxis(chart);
    m_y = new QValueAxis(chart);
    m_y->setRange(0, 100);
    for (QValueAxis *axis : {m_x, m_y}) {
        axis->setLabelsVisible(false);
        axis->setLineVisible(false);
    }
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    for (const QString &key : keys) {
        auto *upper = new QLineSeries;
        auto *area = new QAreaSeries(upper);
        // As a child of its area, the line is deleted along with it.
        upper->setParent(area);
        const QColor color = lineColor(key);
        QPen pen(color, kLineWidth);
        pen.setCapStyle(Qt::RoundCap);
        area->setPen(pen);
        // The fill takes the line's colour at an alpha of 0.05, whatever alpha the line has.
        area->setBrush(withAlpha(color, kAreaOpacity));
        chart->addSeries(area);
        area->attachAxis(m_x);
        area->attachAxis(m_y);
        connect(area, &QAreaSeries::hovered, this,
                [this, key](const QPointF &point, bool state) { showPoint(key, point, state); });
        m_lines << upper;
    }
}

void CpuUsageHistoryChart::showPoint(const QString &key, const QPointF &point, bool state)
{
    if (!state) {
        QToolTip::hideText();
        return;
    }
    // The hover position is in chart coordinates, so x is a fractional second; adding 0.5 before
    // the cast rounds it, 1000.6 to 1001.
    QToolTip::showText(QCursor::pos(), pointText(key, {qint64(point.x() + 0.5), point.y()}), this);
}
