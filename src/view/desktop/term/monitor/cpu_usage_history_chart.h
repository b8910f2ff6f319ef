#pragma once

#include "core/session/term_monitor.h"

#include <QChartView>
#include <QColor>

class QLineSeries;
class QValueAxis;

// The CPU usage of the last samples: one line per series key, the whole machine first.
class CpuUsageHistoryChart : public QChartView
{
    Q_OBJECT

public:
    static constexpr char kNoData[] = "暂无CPU使用数据";
    static constexpr char kAverageName[] = "平均占用";

    explicit CpuUsageHistoryChart(QWidget *parent = nullptr);

    void setHistory(const TermMonitor::CpuHistory &history);
    // The colour of a series key: the theme's for the whole machine and cpu0, one of nine for the others.
    static QColor lineColor(const QString &key);
    static QColor paletteColor(const QString &text);
    // What hovering a point of the series shows.
    static QString pointText(const QString &key, const CpuUsagePoint &point);
    // Series keys in the order of the chart's lines.
    const QStringList &keys() const { return m_keys; }

private:
    // One line per key on new axes; none and no axes for no keys.
    void makeLines(const QStringList &keys);
    void showPoint(const QString &key, const QPointF &point, bool state);

    QStringList m_keys;
    QList<QLineSeries *> m_lines;
    QValueAxis *m_x = nullptr;
    QValueAxis *m_y = nullptr;
};
