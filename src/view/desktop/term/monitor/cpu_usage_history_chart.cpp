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
    QChart *chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    m_keys.clear();
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (const auto &[key, points] : history) {
        for (const CpuUsagePoint &point : points) {
            first = std::min(first, point.timestamp);
            last = std::max(last, point.timestamp);
        }
    }
    if (first > last) {
        chart->setTitle(QString::fromUtf8(kNoData));
        return;
    }
    chart->setTitle(QString());
    auto *x = new QValueAxis(chart);
    auto *y = new QValueAxis(chart);
    x->setRange(double(first), double(std::max(last, first + 1)));
    y->setRange(0, 100);
    const QColor grid = withAlpha(palette().color(QPalette::Mid), kGridOpacity);
    for (QValueAxis *axis : {x, y}) {
        axis->setLabelsVisible(false);
        axis->setLineVisible(false);
        axis->setGridLinePen(QPen(grid, kGridWidth));
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const auto &[key, points] : history) {
        auto *upper = new QLineSeries(chart);
        for (const CpuUsagePoint &point : points)
            upper->append(double(point.timestamp), point.usage);
        auto *area = new QAreaSeries(upper);
        const QColor color = lineColor(key);
        QPen pen(color, kLineWidth);
        pen.setCapStyle(Qt::RoundCap);
        area->setPen(pen);
        area->setBrush(withAlpha(color, kAreaOpacity));
        chart->addSeries(area);
        area->attachAxis(x);
        area->attachAxis(y);
        const QString name = key;
        connect(area, &QAreaSeries::hovered, this,
                [this, name](const QPointF &point, bool state) { showPoint(name, point, state); });
        m_keys << key;
    }
}

void CpuUsageHistoryChart::showPoint(const QString &key, const QPointF &point, bool state)
{
    if (!state) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), pointText(key, {qint64(point.x() + 0.5), point.y()}), this);
}
