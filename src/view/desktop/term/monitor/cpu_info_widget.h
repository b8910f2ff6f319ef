#pragma once

#include <QScrollArea>

#include <memory>

class CpuUsageHistoryChart;
class MonitorDetailGrid;
class QLabel;
class QStackedWidget;
class SmoothProgressBar;
class StorageInfoCard;
class TermModel;

// The server monitor of one session: who and where the host is, uptime and latency, the CPU chart, the CPU and
// memory bars with their details, the disks and the busiest processes. It only shows the session's readings.
class CpuInfoWidget : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr char kNoCpuHistory[] = "无 CPU 曲线数据";

    explicit CpuInfoWidget(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    static QString latencyText(const QString &address);
    static QString cpuLabel(double usage);
    QString uptimeShown() const;
    QString latencyShown() const;
    const SmoothProgressBar &cpuBar() const { return *m_cpuBar; }
    const SmoothProgressBar &memoryBar() const { return *m_memoryBar; }
    bool cpuDetailsShown() const;
    bool memoryDetailsShown() const;
    const CpuUsageHistoryChart &chart() const { return *m_chart; }
    bool chartShown() const;

private:
    QWidget *headerRow(const QString &left, const QString &right);
    QWidget *valueRow(QLabel *left, QLabel *right);
    void showLatency();
    void showCpu();
    void showMemory();
    void showHistory();

    std::shared_ptr<TermModel> m_session;
    QLabel *m_uptime;
    QLabel *m_latency;
    QStackedWidget *m_chartStack;
    CpuUsageHistoryChart *m_chart;
    SmoothProgressBar *m_cpuBar;
    SmoothProgressBar *m_memoryBar;
    MonitorDetailGrid *m_cpuDetails;
    MonitorDetailGrid *m_memoryDetails;
    StorageInfoCard *m_storage;
};
