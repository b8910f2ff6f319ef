#include "process_monitor_table.h"

#include "core/model/term_model.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/monitor/process_details_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <array>
#include <utility>

namespace {

const std::array<std::pair<const char *, int>, 6> kColumns = {
    {{"进程名", 4}, {"PID", 2}, {"状态", 2}, {"CPU", 2}, {"内存", 2}, {"用户", 2}}};

struct StateInfo
{
    QStringList names;
    const char *meaning;
    QRgb color;
};

constexpr QRgb kGrey = 0xFF757575;

const QList<StateInfo> &states()
{
    static const QList<StateInfo> table = {
        {{"running", "r"}, "运行中", 0xFF43A047},       {{"sleeping", "s"}, "睡眠中", 0xFF1E88E5},
        {{"disk sleep", "d"}, "磁盘睡眠", 0xFFFB8C00},  {{"stopped", "t"}, "已停止", 0xFF8E24AA},
        {{"zombie", "z"}, "僵尸进程", 0xFFE53935},      {{"tracing stop"}, "被跟踪/停止", kGrey},
        {{"dead", "x", "x (dead)"}, "已终止", kGrey},   {{"wakekill", "k"}, "唤醒后终止", kGrey},
        {{"waking", "w"}, "正在唤醒", kGrey},           {{"parked", "p"}, "已挂起", kGrey},
    };
    return table;
}

const StateInfo *stateInfo(const QString &state)
{
    const QString lower = state.toLower();
    for (const StateInfo &info : states()) {
        if (info.names.contains(lower))
            return &info;
    }
    return nullptr;
}

// A row of a process. The rows are built again at every probe, also between the press and the
// release of a click: the release then reaches whichever new row lies under the pointer, so the row
// only tells the table of the press and the release, and the table opens the process pressed.
class ProcessRow : public QWidget
{
public:
    ProcessRow(std::function<void()> pressed, std::function<void()> released, QWidget *parent)
        : QWidget(parent), m_pressed(std::move(pressed)), m_released(std::move(released))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressed();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_released();
    }

private:
    std::function<void()> m_pressed;
    std::function<void()> m_released;
};

QLabel *cell(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setToolTip(text);
    label->setMinimumWidth(1);
    return label;
}

} // namespace

ProcessMonitorTable::ProcessMonitorTable(std::shared_ptr<TermModel> session, QWidget *parent)
    : QFrame(parent), m_session(std::move(session)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("processMonitorTable"));
    m_layout->setContentsMargins(10, 20, 10, 10);
    m_layout->setSpacing(0);
    connect(&m_session->monitor.topProcesses, &ObservableBase::changed, this, &ProcessMonitorTable::rebuild);
    rebuild();
}

QString ProcessMonitorTable::getStateMeaning(const QString &state)
{
    const StateInfo *info = stateInfo(state);
    return info ? QString::fromUtf8(info->meaning) : QStringLiteral("未知状态");
}

QColor ProcessMonitorTable::levelColor(double percent)
{
    if (percent > 80)
        return QColor::fromRgba(0xFFE53935);
    if (percent > 50)
        return QColor::fromRgba(0xFFFB8C00);
    return QColor::fromRgba(0xFF43A047);
}

QColor ProcessMonitorTable::stateColor(const QString &state)
{
    const StateInfo *info = stateInfo(state);
    // Only the five common states have colours of their own.
    return QColor::fromRgba(info && info - states().data() < 5 ? info->color : kGrey);
}

QString ProcessMonitorTable::memoryText(const TopProcess &process)
{
    if (process.memUsage)
        return QStringLiteral("%1M").arg(double(*process.memUsage) / 1000.0, 0, 'f', 1);
    return QStringLiteral("%1%").arg(process.mem, 0, 'f', 1);
}

QStringList ProcessMonitorTable::cells(const TopProcess &process)
{
    return {process.name,
            QString::number(process.pid),
            process.state.value_or(QString::fromUtf8(kUnknown)),
            QStringLiteral("%1%").arg(process.cpu, 0, 'f', 1),
            memoryText(process),
            process.user.value_or(QString())};
}

void ProcessMonitorTable::rebuild()
{
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<TopProcess> &processes = m_session->monitor.topProcesses.value().processes;
    m_rows = int(processes.size());
    if (processes.isEmpty()) {
        auto *empty = new QLabel(QString::fromUtf8(kEmpty), this);
        empty->setObjectName(QStringLiteral("processEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(24, 24, 24, 24);
        m_layout->addWidget(empty);
        return;
    }
    m_layout->addWidget(header());
    for (int i = 0; i < processes.size(); ++i)
        m_layout->addWidget(row(processes[i], i));
}

QWidget *ProcessMonitorTable::header()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("processHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 10, 16, 10);
    for (const auto &[title, share] : kColumns) {
        QLabel *label = cell(QString::fromUtf8(title).toUpper(), header);
        label->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; letter-spacing: 0.8px"));
        layout->addWidget(label, share);
    }
    return header;
}

QWidget *ProcessMonitorTable::row(const TopProcess &process, int index)
{
    auto *row = new ProcessRow([this, process] { m_pressed = process; },
                               [this] {
                                   if (const std::optional<TopProcess> pressed = std::exchange(m_pressed, std::nullopt))
                                       open(*pressed);
                               },
                               this);
    row->setObjectName(QStringLiteral("processRow"));
    QColor even = palette().color(QPalette::Base);
    even.setAlphaF(0.3f);
    QColor hover = QColor::fromRgba(CustomAppTheme::kPrimary);
    hover.setAlphaF(0.1f);
    row->setStyleSheet(QStringLiteral("#processRow { background: %1 } #processRow:hover { background: %2 }")
                           .arg(index % 2 == 0 ? even.name(QColor::HexArgb) : QStringLiteral("transparent"),
                                hover.name(QColor::HexArgb)));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    const QStringList texts = cells(process);
    const QList<QColor> colors = {QColor(), QColor(), QColor(), levelColor(process.cpu), levelColor(process.mem),
                                  QColor()};
    for (int column = 0; column < texts.size(); ++column) {
        QLabel *label = cell(texts[column], row);
        if (column == 2) {
            label->setAlignment(Qt::AlignCenter);
            label->setToolTip(process.state.value_or(QString()));
            label->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 2px 4px")
                                     .arg(stateColor(process.state.value_or(QString())).name()));
        } else if (colors[column].isValid()) {
            label->setStyleSheet(QStringLiteral("color: %1; font-weight: 500").arg(colors[column].name()));
        }
        layout->addWidget(label, kColumns[column].second);
    }
    return row;
}

void ProcessMonitorTable::open(const TopProcess &process)
{
    emit opened(process);
    auto *sheet = new ProcessDetailsSheet(m_session, process, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
