/*
 * Lists the session's top processes in rows that are reused from probe to probe, and opens a
 * details sheet for the one clicked. The constructor connects the process observable to
 * showProcesses and calls it once for the readings already there; a palette change calls it again.
 * showProcesses matches the number of rows to the list and gives each row the process at its
 * index. A click passes through m_pressed: the press stores a copy of the process, and the release
 * takes it out and hands it to open.
 */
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

// The number is the column's stretch factor. Header and rows both take it from here, which keeps
// them aligned; the name gets 4 of 14 parts. The order must match ProcessMonitorTable::cells and
// kStateColumn.
const std::array<std::pair<const char *, int>, 6> kColumns = {
    {{"进程名", 4}, {"PID", 2}, {"状态", 2}, {"CPU", 2}, {"内存", 2}, {"用户", 2}}};

struct StateInfo
{
    // Must be in lower case, because stateInfo lowers the state before it compares.
    QStringList names;
    const char *meaning;
    QRgb color;
};

constexpr QRgb kGrey = 0xFF757575;

// The order matters: stateColor gives the first five entries their own colours by position. The
// table is static, so pointers into it stay valid.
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

// Compares whole names without regard to case: "S" and "Sleeping" find the same entry, while "Ss"
// finds none and yields null.
const StateInfo *stateInfo(const QString &state)
{
    const QString lower = state.toLower();
    for (const StateInfo &info : states()) {
        if (info.names.contains(lower))
            return &info;
    }
    return nullptr;
}

QLabel *cell(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setToolTip(text);
    // Lets the layout squeeze the label below the width of its text, so a long name cannot push
    // the columns apart. The tooltip still has the full text.
    label->setMinimumWidth(1);
    return label;
}

// Sets a label's text and style only where they change: a style sheet polishes the label again even when
// it is the same one.
void showIn(QLabel *label, const QString &text, const QString &toolTip, const QString &style)
{
    if (label->text() != text)
        label->setText(text);
    if (label->toolTip() != toolTip)
        label->setToolTip(toolTip);
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}

} // namespace

// A row of a process. The rows stay and show the next probe's processes in place, also between the press
// and the release of a click: the release then reaches a row that may show another process by now, so
// the row only tells the table of the press and the release, and the table opens the process pressed.
class ProcessMonitorTable::Row : public QWidget
{
public:
    Row(std::function<void(const TopProcess &)> pressed, std::function<void()> released, QWidget *parent)
        : QWidget(parent), m_pressed(std::move(pressed)), m_released(std::move(released))
    {
        setObjectName(QStringLiteral("processRow"));
        setCursor(Qt::PointingHandCursor);
        // A plain QWidget subclass does not paint a style sheet background without this attribute.
        setAttribute(Qt::WA_StyledBackground);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        for (std::size_t column = 0; column < kColumns.size(); ++column) {
            m_cells[column] = cell(QString(), this);
            layout->addWidget(m_cells[column], kColumns[column].second);
        }
        m_cells[kStateColumn]->setAlignment(Qt::AlignCenter);
    }

    void showProcess(const TopProcess &process, const QString &background)
    {
        // Kept as a copy, because a press hands over the process shown at that moment.
        m_process = process;
        const QString state = process.state.value_or(QString());
        const QStringList texts = ProcessMonitorTable::cells(process);
        // One entry per column. An invalid colour means the default look; CPU and memory are
        // coloured by their percentages, even where the memory text shows an amount.
        const QList<QColor> colors = {QColor(), QColor(), QColor(), levelColor(process.cpu), levelColor(process.mem),
                                      QColor()};
        for (std::size_t column = 0; column < m_cells.size(); ++column) {
            const QString &text = texts[qsizetype(column)];
            // The tooltip has the reported state, so it is empty for a missing state while the
            // cell shows the placeholder.
            if (column == kStateColumn)
                showIn(m_cells[column], text, state,
                       QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 2px 4px")
                           .arg(stateColor(state).name()));
            else if (const QColor color = colors[qsizetype(column)]; color.isValid())
                showIn(m_cells[column], text, text, QStringLiteral("color: %1; font-weight: 500").arg(color.name()));
            else
                showIn(m_cells[column], text, text, QString());
        }
        QColor hover = QColor::fromRgba(CustomAppTheme::kPrimary);
        hover.setAlphaF(0.1f);
        // The object name keeps the background off the cells. HexArgb is needed for the hover
        // colour because the default format drops the alpha.
        const QString style = QStringLiteral("#processRow { background: %1 } #processRow:hover { background: %2 }")
                                  .arg(background, hover.name(QColor::HexArgb));
        if (styleSheet() != style)
            setStyleSheet(style);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Other buttons are ignored here and in the release, so a right click opens nothing.
        if (event->button() == Qt::LeftButton)
            m_pressed(m_process);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_released();
    }

private:
    // Position of the state in kColumns and in the list from cells().
    static constexpr std::size_t kStateColumn = 2;

    std::function<void(const TopProcess &)> m_pressed;
    std::function<void()> m_released;
    std::array<QLabel *, kColumns.size()> m_cells{};
    TopProcess m_process;
};

ProcessMonitorTable::ProcessMonitorTable(std::shared_ptr<TermModel> session, QWidget *parent)
    : QFrame(parent), m_session(std::move(session)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("processMonitorTable"));
    m_layout->setContentsMargins(10, 20, 10, 10);
    m_layout->setSpacing(0);
    m_empty = new QLabel(QString::fromUtf8(kEmpty), this);
    m_empty->setObjectName(QStringLiteral("processEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(24, 24, 24, 24);
    m_layout->addWidget(m_empty);
    // Header and placeholder must exist before showProcesses first runs, as it toggles both. Rows
    // are appended to the layout later and so end up below the header.
    m_header = header();
    m_layout->addWidget(m_header);
    connect(&m_session->monitor.topProcesses, &ObservableBase::changed, this, &ProcessMonitorTable::showProcesses);
    showProcesses();
}

QString ProcessMonitorTable::getStateMeaning(const QString &state)
{
    const StateInfo *info = stateInfo(state);
    return info ? QString::fromUtf8(info->meaning) : QStringLiteral("未知状态");
}

QColor ProcessMonitorTable::levelColor(double percent)
{
    // The limits themselves belong to the lower level: 80 is still orange and 50 still green.
    if (percent > 80)
        return QColor::fromRgba(0xFFE53935);
    if (percent > 50)
        return QColor::fromRgba(0xFFFB8C00);
    return QColor::fromRgba(0xFF43A047);
}

QColor ProcessMonitorTable::stateColor(const QString &state)
{
    // The distance from the start of the table is the entry's index: 4 for zombie keeps its red, 5
    // for tracing stop is grey, and so is a state not found.
    const StateInfo *info = stateInfo(state);
    // Only the five common states have colours of their own.
    return QColor::fromRgba(info && info - states().data() < 5 ? info->color : kGrey);
}

QString ProcessMonitorTable::memoryText(const TopProcess &process)
{
    // The amount is preferred and divided by 1000: 123456 gives "123.5M". Without it the
    // percentage is shown, 2.34 as "2.3%".
    if (process.memUsage)
        return QStringLiteral("%1M").arg(double(*process.memUsage) / 1000.0, 0, 'f', 1);
    return QStringLiteral("%1%").arg(process.mem, 0, 'f', 1);
}

// One text per column, in the order of kColumns. A missing state shows the placeholder, a missing
// user an empty cell.
QStringList ProcessMonitorTable::cells(const TopProcess &process)
{
    return {process.name,
            QString::number(process.pid),
            process.state.value_or(QString::fromUtf8(kUnknown)),
            QStringLiteral("%1%").arg(process.cpu, 0, 'f', 1),
            memoryText(process),
            process.user.value_or(QString())};
}

void ProcessMonitorTable::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // The rows' style sheets contain colours computed from the palette, so they have to be built
    // again.
    if (event->type() == QEvent::PaletteChange)
        showProcesses();
}

void ProcessMonitorTable::showProcesses()
{
    const QList<TopProcess> &processes = m_session->monitor.topProcesses.value().processes;
    m_empty->setVisible(processes.isEmpty());
    m_header->setVisible(!processes.isEmpty());
    // Surplus rows go from the end, so the remaining ones keep their index and their place in the
    // layout.
    while (m_rows.size() > processes.size())
        delete m_rows.takeLast();
    while (m_rows.size() < processes.size()) {
        auto *row = new Row([this](const TopProcess &process) { m_pressed = process; },
                            [this] {
                                // The exchange clears m_pressed before the sheet opens, so one
                                // press opens at most one sheet and a release without a stored
                                // press does nothing.
                                if (const std::optional<TopProcess> pressed = std::exchange(m_pressed, std::nullopt))
                                    open(*pressed);
                            },
                            this);
        m_layout->addWidget(row);
        m_rows << row;
    }
    // Even rows get the base colour at an alpha of 0.3 and odd rows none, which makes the stripes.
    QColor even = palette().color(QPalette::Base);
    even.setAlphaF(0.3f);
    for (qsizetype i = 0; i < processes.size(); ++i)
        m_rows[i]->showProcess(processes[i], i % 2 == 0 ? even.name(QColor::HexArgb) : QStringLiteral("transparent"));
}

QWidget *ProcessMonitorTable::header()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("processHeader"));
    auto *layout = new QHBoxLayout(header);
    // The side margins equal those of a row; a difference would shift the titles against the
    // cells.
    layout->setContentsMargins(16, 10, 16, 10);
    for (const auto &[title, share] : kColumns) {
        QLabel *label = cell(QString::fromUtf8(title).toUpper(), header);
        label->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; letter-spacing: 0.8px"));
        layout->addWidget(label, share);
    }
    return header;
}

void ProcessMonitorTable::open(const TopProcess &process)
{
    // Emitted before the sheet is created, so directly connected slots run first.
    emit opened(process);
    // The top-level window is the parent, so the sheet's height limit is measured against it and
    // not against this table.
    auto *sheet = new ProcessDetailsSheet(m_session, process, window());
    // Nothing keeps a pointer to the sheet, so it deletes itself when it closes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so probes go on updating the rows behind the sheet while it shows
    // its snapshot.
    sheet->open();
}
