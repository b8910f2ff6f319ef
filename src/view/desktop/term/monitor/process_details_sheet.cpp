/*
 * Shows a snapshot of one process in a modal sheet, copies its texts to the clipboard and carries
 * out the kill. The kill button leads to confirmKill, which asks, and then to kill, which sends
 * the request through the session's probes and waits behind a progress dialog. That dialog stands
 * for the pending request: a cancel, the end of the session or the reply each delete it, and a
 * reply that finds it gone is ignored. The session is held weakly, so an open sheet does not keep
 * it alive.
 */
#include "process_details_sheet.h"

#include "core/common/toast.h"
#include "core/model/size_formatter.h"
#include "core/model/term_model.h"
#include "view/desktop/term/monitor/process_monitor_table.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

const QString kCopyAll = QStringLiteral("复制全部信息");
const QString kDetails = QStringLiteral("详细信息");
const QString kCommandLine = QStringLiteral("命令行");
const QString kExePath = QStringLiteral("执行路径");
const QString kNoValue = QStringLiteral("无可用信息");
const QString kClose = QStringLiteral("关闭");
const QString kCancel = QStringLiteral("取消");
const QString kCopied = QStringLiteral("复制成功");
const QString kCopiedText = QStringLiteral("信息已复制到剪贴板");
const QString kKillError = QStringLiteral("终止进程时出错: ");
const QString kKilling = QStringLiteral("正在终止进程…");
const QString kNoMonitor = QStringLiteral("会话没有监控");
const QString kSessionGone = QStringLiteral("会话已断开");
const QString kCopyPrefix = QStringLiteral("复制 ");

// Uses the process table's placeholder, so a missing reading looks the same in the table and in
// the sheet.
QString unknown()
{
    return QString::fromUtf8(ProcessMonitorTable::kUnknown);
}

// A set string passes through unchanged, even when it is empty, and a number is printed in
// decimal: 12 threads give "12". The constexpr branch is needed because QString::number does not
// accept a QString.
template <typename T>
QString orUnknown(const std::optional<T> &value)
{
    if (!value)
        return unknown();
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else
        return QString::number(*value);
}

// A missing counter is shown as zero bytes, not as the unknown placeholder that the other optional
// readings get.
QString ioText(const std::optional<qint64> &bytes)
{
    return SizeFormatter::formatSize(bytes.value_or(0), 1);
}

} // namespace

ProcessDetailsSheet::ProcessDetailsSheet(std::shared_ptr<TermModel> session, TopProcess process, QWidget *parent)
    : QDialog(parent), m_session(session), m_process(std::move(process))
{
    setObjectName(QStringLiteral("processDetailsSheet"));
    setWindowTitle(m_process.name);
    setModal(true);
    // Limits the sheet to three quarters of the parent's height, and the resize at the end obeys
    // the limit: with a parent 600 high, the sheet opens at 450 instead of 560.
    if (parent)
        setMaximumHeight(parent->height() * 3 / 4);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    auto *header = new QHBoxLayout;
    auto *name = new QLabel(m_process.name, this);
    name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #2B64F6"));
    auto *copyAll = new QToolButton(this);
    copyAll->setText(QStringLiteral("⧉"));
    copyAll->setToolTip(kCopyAll);
    connect(copyAll, &QToolButton::clicked, this, [this] { copy(description(m_process)); });
    header->addWidget(name, 1);
    header->addWidget(copyAll);
    layout->addLayout(header);
    layout->addSpacing(16);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    // chips() and detail() return widgets without a parent; adding them to this layout makes
    // content their owner.
    contentLayout->addWidget(chips());
    contentLayout->addSpacing(24);
    auto *section = new QLabel(kDetails, content);
    section->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600"));
    contentLayout->addWidget(section);
    contentLayout->addSpacing(16);
    contentLayout->addWidget(detail(kCommandLine, m_process.decodedCmd()));
    contentLayout->addSpacing(12);
    // A missing path becomes the unknown placeholder here, while a path that is set but empty gets
    // the placeholder of detail().
    contentLayout->addWidget(detail(kExePath, m_process.exe.value_or(unknown())));
    contentLayout->addSpacing(24);
    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(kClose, content);
    auto *killButton = new QPushButton(QString::fromUtf8(kKill), content);
    killButton->setObjectName(QStringLiteral("killButton"));
    killButton->setStyleSheet(QStringLiteral("background: #F44336; color: white; border-radius: 12px; padding: 12px 24px"));
    close->setStyleSheet(QStringLiteral("border: 1px solid #2B64F6; color: #2B64F6; border-radius: 12px; padding: 12px 24px"));
    // Closing goes through reject; accept is kept for a successful kill.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(killButton, &QPushButton::clicked, this, &ProcessDetailsSheet::confirmKill);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addSpacing(12);
    buttons->addWidget(killButton);
    contentLayout->addLayout(buttons);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    resize(460, 560);
}

QString ProcessDetailsSheet::description(const TopProcess &p)
{
    // The state goes in as the host reported it, whereas the chips show its translated meaning.
    // The other readings use the same helpers as the chips, so both agree.
    const QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("进程详情: "), p.name},
        {QStringLiteral("PID: "), QString::number(p.pid)},
        {QStringLiteral("用户: "), orUnknown(p.user)},
        {QStringLiteral("父进程ID: "), orUnknown(p.ppid)},
        {QStringLiteral("内存使用: "), ProcessMonitorTable::memoryText(p)},
        {QStringLiteral("CPU 使用: "), QStringLiteral("%1%").arg(p.cpu, 0, 'f', 1)},
        {QStringLiteral("状态: "), orUnknown(p.state)},
        {QStringLiteral("线程数: "), orUnknown(p.threads)},
        {QStringLiteral("命令行: "), p.decodedCmd()},
        {QStringLiteral("执行路径: "), orUnknown(p.exe)},
        {QStringLiteral("I/O读取流量: "), ioText(p.readBytes)},
        {QStringLiteral("I/O写入流量: "), ioText(p.writeBytes)},
        {QStringLiteral("文件描述符数量: "), orUnknown(p.fdCount)},
    };
    QString text;
    // Each line ends in a newline, the last one included.
    for (const auto &[label, value] : lines)
        text += label + value + '\n';
    return text;
}

QString ProcessDetailsSheet::confirmText(const TopProcess &process)
{
    return QStringLiteral("确定要强制停止进程 \"%1\" (PID: %2) 吗？此操作不可撤销。").arg(process.name).arg(process.pid);
}

QString ProcessDetailsSheet::successText(const TopProcess &process, const QString &output)
{
    return QStringLiteral("已成功终止进程: %1 (PID: %2) %3").arg(process.name).arg(process.pid).arg(output);
}

QWidget *ProcessDetailsSheet::chips()
{
    // The order here is the order on screen, filled row by row.
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("PID"), QString::number(m_process.pid)},
        {QStringLiteral("用户"), orUnknown(m_process.user)},
        {QStringLiteral("状态"), ProcessMonitorTable::getStateMeaning(m_process.state.value_or(unknown()))},
        {QStringLiteral("线程数"), orUnknown(m_process.threads)},
        {QStringLiteral("CPU"), QStringLiteral("%1%").arg(m_process.cpu, 0, 'f', 1)},
        {QStringLiteral("内存"), ProcessMonitorTable::memoryText(m_process)},
        {QStringLiteral("父PID"), orUnknown(m_process.ppid)},
        {QStringLiteral("磁盘读IO"), ioText(m_process.readBytes)},
        {QStringLiteral("磁盘写IO"), ioText(m_process.writeBytes)},
        {QStringLiteral("文件描述符数量"), orUnknown(m_process.fdCount)},
    };
    // Created without a parent; the caller has to put it into a layout or delete it.
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setSpacing(12);
    for (int i = 0; i < values.size(); ++i) {
        // The label renders rich text, so titles and values are escaped first. Otherwise a user or
        // state containing "<" would be read as markup.
        auto *chip = new QLabel(QStringLiteral("<small>%1</small><br><b>%2</b>")
                                    .arg(values[i].first.toHtmlEscaped(), values[i].second.toHtmlEscaped()),
                                box);
        chip->setObjectName(QStringLiteral("processChip"));
        // The object name in the selector keeps the border and padding on the chip itself; a bare
        // rule would also reach child widgets such as its tooltip.
        chip->setStyleSheet(QStringLiteral("#processChip { border: 1px solid rgba(128,128,128,50); border-radius: 12px;"
                                           " padding: 8px 12px }"));
        // Three chips to a row: index 4, the CPU, lands in row 1, column 1, and the tenth chip
        // stands alone in row 3.
        grid->addWidget(chip, i / 3, i % 3);
    }
    return box;
}

QWidget *ProcessDetailsSheet::detail(const QString &label, const QString &value)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("processDetail"));
    card->setStyleSheet(QStringLiteral("#processDetail { border: 1px solid rgba(128,128,128,50); border-radius: 12px }"));
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(label, card);
    title->setStyleSheet(QStringLiteral("font-weight: 600"));
    // The placeholder is for display; the copy button below takes the value as it was passed in.
    auto *text = new QLabel(value.isEmpty() ? kNoValue : value, card);
    text->setWordWrap(true);
    // Shows at most three lines, 51 pixels at a line spacing of 17. A longer command line is cut
    // off on screen but still copied whole.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 3);
    texts->addWidget(title);
    texts->addSpacing(8);
    texts->addWidget(text);
    auto *copyButton = new QToolButton(card);
    copyButton->setText(QStringLiteral("⧉"));
    copyButton->setToolTip(kCopyPrefix + label);
    // The value is captured by copy, because the referenced argument is gone by the time of a
    // click.
    connect(copyButton, &QToolButton::clicked, card, [value] { copy(value); });
    layout->addLayout(texts, 1);
    layout->addWidget(copyButton);
    return card;
}

void ProcessDetailsSheet::copy(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    Toast::show(kCopied, kCopiedText, Toast::Kind::Info);
}

void ProcessDetailsSheet::confirmKill()
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kConfirmTitle), confirmText(m_process), QMessageBox::NoButton,
                    this);
    // As the one button with the reject role, this is also what Escape triggers, so dismissing the
    // box does not kill.
    box.addButton(kCancel, QMessageBox::RejectRole);
    QPushButton *stop = box.addButton(QString::fromUtf8(kForceStop), QMessageBox::DestructiveRole);
    box.exec();
    // Compares the button itself, since exec's return value is not a standard button code for
    // custom buttons.
    if (box.clickedButton() == stop)
        kill();
}

// Does not ask for confirmation; that is confirmKill's part, and a direct caller skips it.
void ProcessDetailsSheet::kill()
{
    const std::shared_ptr<TermModel> session = m_session.lock();
    // An expired session and one without probes end the same way, before any dialog is made.
    if (!session || !session->monitor.probes) {
        Toast::show(QString::fromUtf8(kFailure), kKillError + kNoMonitor, Toast::Kind::Error);
        return;
    }
    // A range of 0 to 0 gives a busy indicator, as the kill reports no progress.
    auto *progress = new QProgressDialog(kKilling, kCancel, 0, 0, this);
    progress->setWindowModality(Qt::WindowModal);
    // Without this the dialog would wait for its default delay before it appears.
    progress->setMinimumDuration(0);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    // Cancelling ends the waiting, not the kill: the request is already with the probes, and its
    // reply will find the dialog gone.
    connect(progress, &QProgressDialog::canceled, progress, &QObject::deleteLater);
    // The probes drop the replies of a connection that went, so its end is an answer of its own.
    const auto gone = [progress] {
        Toast::show(QString::fromUtf8(kFailure), kKillError + kSessionGone, Toast::Kind::Error);
        delete progress;
    };
    // With the dialog as context, the connection ends when the dialog does, so a later disconnect
    // does not report a failure for an answered request. The weak pointer keeps the connection
    // from holding the session alive.
    connect(&session->status, &ObservableBase::changed, progress, [gone, held = m_session] {
        const std::shared_ptr<TermModel> session = held.lock();
        // Any status other than Connected counts as the end of the session.
        if (!session || session->status.value() != TermStatus::Connected)
            gone();
    });
    // Covers a session that is destroyed without a status change first.
    connect(session.get(), &QObject::destroyed, progress, gone);
    progress->show();
    QPointer<ProcessDetailsSheet> alive(this);
    // Becomes null when the dialog is deleted. The dialog is a child of the sheet, so destroying
    // the sheet also silences a late reply.
    QPointer<QProgressDialog> waiting(progress);
    // The reply works on its own copy, so the success text does not depend on the sheet still
    // being there.
    const TopProcess process = m_process;
    session->monitor.probes->killProcess(m_process.pid, [alive, waiting, process](Result<QString> outcome) {
        // Cancelled, or answered by the session's end.
        if (!waiting)
            return;
        // Deleted at once rather than later, so the session's signals can no longer reach it while
        // the outcome is shown.
        delete waiting.data();
        // A failed kill leaves the sheet open, so the user can try again.
        if (!outcome) {
            Toast::show(QString::fromUtf8(kFailure), kKillError + outcome.error(), Toast::Kind::Error);
            return;
        }
        Toast::show(QString::fromUtf8(kSuccess), successText(process, outcome.value()), Toast::Kind::Success);
        if (alive)
            alive->accept();
    });
}
