/*
 * Shows what a session's monitor reports: uptime, CPU and memory bars with details that fold out,
 * a CPU history chart, storage and processes, beside the host's user, address and latency. The
 * constructor builds the widgets, connects the monitor's observables to methods that read the
 * current value afresh, and finally runs the same updates once, so the first picture does not wait
 * for a change. Latency takes another path: it comes from HostsLogic, found through the locator,
 * and is looked up by the host's address.
 */
#include "cpu_info_widget.h"

#include "core/common/color_util.h"
#include "core/common/locator.h"
#include "core/model/term_model.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/term/monitor/cpu_usage_history_chart.h"
#include "view/desktop/term/monitor/monitor_detail_grid.h"
#include "view/desktop/term/monitor/process_monitor_table.h"
#include "view/desktop/term/monitor/smooth_progress_bar.h"
#include "view/desktop/term/monitor/storage_info_card.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

namespace {

constexpr int kRowHeight = 30;
constexpr int kChartHeight = 150;
// The value is too large for a positive int and is held as a negative one; the conversion to QRgb
// in QColor::fromRgba() brings back the same bits.
constexpr int kMaterialBlue = 0xFF2196F3;
const QString kUser = QStringLiteral("用户");
const QString kIp = QStringLiteral("IP");
const QString kUptime = QStringLiteral("运行时间");
const QString kLatency = QStringLiteral("延迟");
const QString kCopyTip = QStringLiteral("单击复制");
const QString kCopied = QStringLiteral("已复制");
const QString kMs = QStringLiteral(" ms");

bool isDark(const QWidget *widget)
{
    // Lightness runs from 0 to 255, so the darker half counts as dark.
    return widget->palette().color(QPalette::Window).lightness() < 128;
}

// A label that copies its text when clicked.
class CopyLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The text is read at the moment of the click, and buttons other than the left one do
        // nothing.
        if (event->button() != Qt::LeftButton)
            return;
        QGuiApplication::clipboard()->setText(text());
        qInfo().noquote() << kCopied;
    }
};

QString percent(double value)
{
    // The default number format drops trailing zeros: 12.5 becomes "12.5%" and 3.0 becomes "3%".
    return QString::number(value) + '%';
}

} // namespace

CpuInfoWidget::CpuInfoWidget(std::shared_ptr<TermModel> session, QWidget *parent)
    : QScrollArea(parent), m_session(std::move(session))
{
    setObjectName(QStringLiteral("cpuInfoWidget"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A click on the readings leaves the keys with the terminal beside them.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The session and its host must both be set, since they are dereferenced here and again in
    // showLatency().
    const HostModel &host = *m_session->host;
    auto *address = new CopyLabel(host.ipAddress);
    address->setToolTip(kCopyTip);
    address->setCursor(Qt::PointingHandCursor);
    m_uptime = new QLabel;
    m_latency = new QLabel;
    layout->addWidget(headerRow(kUser, kIp));
    layout->addWidget(valueRow(new QLabel(host.username), address));
    layout->addWidget(headerRow(kUptime, kLatency));
    layout->addWidget(valueRow(m_uptime, m_latency));

    m_chartStack = new QStackedWidget(content);
    m_chartStack->setFixedHeight(kChartHeight);
    auto *noHistory = new QLabel(QString::fromUtf8(kNoCpuHistory), m_chartStack);
    noHistory->setAlignment(Qt::AlignCenter);
    m_chart = new CpuUsageHistoryChart(m_chartStack);
    // The order counts: added first, the placeholder becomes page 0, which showHistory() picks by
    // that index.
    m_chartStack->addWidget(noHistory);
    m_chartStack->addWidget(m_chart);
    layout->addWidget(m_chartStack);

    auto *bars = new QWidget(content);
    auto *barsLayout = new QVBoxLayout(bars);
    barsLayout->setContentsMargins(12, 8, 12, 0);
    auto *barRow = new QHBoxLayout;
    barRow->setSpacing(8);
    m_cpuBar = new SmoothProgressBar(QColor::fromRgba(kMaterialBlue), bars);
    m_memoryBar = new SmoothProgressBar(QColor::fromRgba(CustomAppTheme::kSecondary), bars);
    // Only on a dark page do the bars get a background derived from the window colour; otherwise
    // they keep their own. The palette is read once, here, so a later change of theme does not
    // reach them.
    if (isDark(this)) {
        const QColor background = ColorUtil::adjustColorBrightness(palette().color(QPalette::Window), 1.5);
        m_cpuBar->setBackground(background);
        m_memoryBar->setBackground(background);
    }
    barRow->addWidget(m_cpuBar);
    barRow->addWidget(m_memoryBar);
    barsLayout->addLayout(barRow);
    barsLayout->addSpacing(10);
    m_cpuDetails = new MonitorDetailGrid({QStringLiteral("内核态"), QStringLiteral("用户态"), QStringLiteral("空闲"),
                                          QStringLiteral("总体使用率")},
                                         bars);
    m_cpuDetails->hide();
    barsLayout->addWidget(m_cpuDetails);
    barsLayout->addSpacing(10);
    m_memoryDetails = new MonitorDetailGrid({QStringLiteral("总内存"), QStringLiteral("已用内存"), QStringLiteral("缓存"),
                                             QStringLiteral("空闲内存"), QStringLiteral("总交换分区"),
                                             QStringLiteral("已用交换")},
                                            bars);
    m_memoryDetails->hide();
    barsLayout->addWidget(m_memoryDetails);
    layout->addWidget(bars);
    // isHidden() tells whether the grid itself was hidden. isVisible() would also be false while a
    // parent is not on screen, and the toggle would then go the wrong way.
    connect(m_cpuBar, &SmoothProgressBar::clicked, this, [this] { m_cpuDetails->setVisible(m_cpuDetails->isHidden()); });
    connect(m_memoryBar, &SmoothProgressBar::clicked, this,
            [this] { m_memoryDetails->setVisible(m_memoryDetails->isHidden()); });

    m_storage = new StorageInfoCard(content);
    layout->addWidget(m_storage);
    layout->addWidget(new ProcessMonitorTable(m_session, content));
    layout->addStretch();
    setWidget(content);

    // The shared pointer in m_session keeps the monitor alive for as long as this widget. With
    // `this` as receiver, the connections end when the widget goes, even if the session lives on.
    TermMonitor &monitor = m_session->monitor;
    connect(&monitor.uptimeText, &ObservableBase::changed, this, [this] { m_uptime->setText(uptimeShown()); });
    connect(&monitor.cpu, &ObservableBase::changed, this, &CpuInfoWidget::showCpu);
    connect(&monitor.memory, &ObservableBase::changed, this, &CpuInfoWidget::showMemory);
    connect(&monitor.cpuHistory, &ObservableBase::changed, this, &CpuInfoWidget::showHistory);
    connect(&monitor.fileSystem, &ObservableBase::changed, this,
            [this] { m_storage->setData(m_session->monitor.fileSystem.value()); });
    // The connection is made only if HostsLogic exists by now. One registered later is still read
    // by latencyText(), but its changes do not update the label.
    if (HostsLogic *hosts = Locator::find<HostsLogic>())
        connect(&hosts->state().pingByAddress, &ObservableBase::changed, this, &CpuInfoWidget::showLatency);
    m_uptime->setText(uptimeShown());
    m_storage->setData(monitor.fileSystem.value());
    showLatency();
    showCpu();
    showMemory();
    showHistory();
}

QString CpuInfoWidget::latencyText(const QString &address)
{
    HostsLogic *hosts = Locator::find<HostsLogic>();
    const QHash<QString, int> *pings = hosts ? &hosts->state().pingByAddress.value() : nullptr;
    // contains() tells a missing ping from a stored zero: no entry gives "- ms", 0 gives "0 ms"
    // and 23 gives "23 ms".
    if (!pings || !pings->contains(address))
        return QStringLiteral("-") + kMs;
    return QString::number(pings->value(address)) + kMs;
}

QString CpuInfoWidget::cpuLabel(double usage)
{
    // Rounded to one decimal, so 12.34 reads "CPU:12.3%"; the last percent sign is no place marker
    // and stays in the text.
    return QStringLiteral("CPU:%1%").arg(QString::number(usage, 'f', 1));
}

QString CpuInfoWidget::uptimeShown() const
{
    return m_session->monitor.uptimeText.value();
}

QString CpuInfoWidget::latencyShown() const
{
    return m_latency->text();
}

bool CpuInfoWidget::cpuDetailsShown() const
{
    return !m_cpuDetails->isHidden();
}

bool CpuInfoWidget::memoryDetailsShown() const
{
    return !m_memoryDetails->isHidden();
}

bool CpuInfoWidget::chartShown() const
{
    return m_chartStack->currentWidget() == m_chart;
}

QWidget *CpuInfoWidget::headerRow(const QString &left, const QString &right)
{
    // Built on valueRow(), so the headings line up with the values in the row below.
    auto *row = valueRow(new QLabel(left), new QLabel(right));
    const QColor fill =
        ColorUtil::adjustColorBrightness(palette().color(QPalette::Window), isDark(this) ? 1.2 : 0.95);
    row->setObjectName(QStringLiteral("monitorHeaderRow"));
    // The selector names the row, so the labels inside it do not get the fill and the rounded
    // corners as well.
    row->setStyleSheet(QStringLiteral("#monitorHeaderRow { background: %1; border-radius: 8px }").arg(fill.name()));
    return row;
}

QWidget *CpuInfoWidget::valueRow(QLabel *left, QLabel *right)
{
    auto *row = new QWidget;
    // Lets the row paint a style sheet background, which headerRow() sets on the row it gets from
    // here.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setFixedHeight(kRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 0, 20, 0);
    for (QLabel *cell : {left, right}) {
        cell->setParent(row);
        // Replaces the minimum a label takes from its text. A long address is then cut off instead
        // of widening the row, and the equal stretch can give each column half the width.
        cell->setMinimumWidth(1);
        layout->addWidget(cell, 1);
    }
    return row;
}

void CpuInfoWidget::showLatency()
{
    m_latency->setText(latencyText(m_session->host->ipAddress));
}

void CpuInfoWidget::showCpu()
{
    // Without a CPU reading, a CpuCore named "avg" with its other fields at their defaults takes
    // its place, so the lines below need no second case.
    const CpuCore cpu = m_session->monitor.cpu.value() ? m_session->monitor.cpu.value()->avg : CpuCore{"avg"};
    // The bar takes a fraction, the label a percentage: a usage of 25 sets the bar to 0.25.
    m_cpuBar->setValue(cpu.usage / 100.0);
    m_cpuBar->setLabel(cpuLabel(cpu.usage));
    // The values carry no titles of their own, so they must keep the order of the titles given in
    // the constructor: kernel, user, idle, total.
    m_cpuDetails->setValues({percent(cpu.system), percent(cpu.user), percent(cpu.idle), percent(cpu.usage)});
}

void CpuInfoWidget::showMemory()
{
    const MemoryModel &memory = m_session->monitor.memory.value();
    // This is a whole percentage, whereas memory.used is an amount. A result of 40 sets the bar to
    // 0.4; dividing by 100 instead of 100.0 would cut that to 0.
    const int used = memory.usagePercent();
    m_memoryBar->setValue(used / 100.0);
    m_memoryBar->setLabel(QStringLiteral("已使用:%1%/%2").arg(used).arg(MemoryModel::formatSize(memory.used)));
    // Six values for the six titles set in the constructor, in the same order, with buffCache
    // under the third.
    m_memoryDetails->setValues({MemoryModel::formatSize(memory.total), MemoryModel::formatSize(memory.used),
                                MemoryModel::formatSize(memory.buffCache), MemoryModel::formatSize(memory.free),
                                MemoryModel::formatSize(memory.swapTotal), MemoryModel::formatSize(memory.swapUsed)});
}

void CpuInfoWidget::showHistory()
{
    const TermMonitor::CpuHistory &history = m_session->monitor.cpuHistory.value();
    m_chartStack->setCurrentWidget(history.isEmpty() ? m_chartStack->widget(0) : m_chart);
    // The chart is handed the history even when it is empty and the placeholder is in front.
    m_chart->setHistory(history);
}
