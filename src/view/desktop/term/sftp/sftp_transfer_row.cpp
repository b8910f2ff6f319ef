/*
 * Shows one transfer as a row and redraws the whole row whenever the task changes. The constructor
 * builds the widgets, turns button clicks into signals that carry the task, and connects the
 * task's observable fields to showTask, which reads everything afresh. A click changes nothing
 * here by itself: the row looks different once a handler of the signal has changed the task. The
 * title also depends on the width, so resizeEvent cuts it again without redrawing the rest.
 */
#include "view/desktop/term/sftp/sftp_transfer_row.h"

#include "core/logic/transfer/transfer_texts.h"
#include "view/common/material_icon.h"
#include "view/desktop/term/sftp/spinning_circle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace {

const QString kTypeLabel = QStringLiteral("类型: ");
const QString kPauseTip = QStringLiteral("暂停");
const QString kResumeTip = QStringLiteral("继续");
const QString kCancelTip = QStringLiteral("取消");
const QString kFolderTip = QStringLiteral("打开所在文件夹");
const QString kPackingText = QStringLiteral("打包中");
const QString kUnpackingText = QStringLiteral("解压中");
const QColor kDoneGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kAmber(0xFF, 0x98, 0x00);
constexpr int kIcon = 18;
const QString kBarStyle = QStringLiteral("QProgressBar { background: #E0E0E0; border: none; border-radius: 2px; }"
                                         "QProgressBar::chunk { background: #2196F3; border-radius: 2px; }");

QToolButton *iconButton(const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize({kIcon, kIcon});
    button->setToolTip(tip);
    return button;
}

} // namespace

SftpTransferRow::SftpTransferRow(TransferTasks::Task task, QWidget *parent)
    : QWidget(parent), m_task(std::move(task)), m_title(new QLabel(this)), m_kind(new QLabel(this)),
      m_sizes(new QLabel(this)), m_speed(new QLabel(this)), m_error(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_pause(iconButton(kPauseTip, this)), m_folder(iconButton(kFolderTip, this)), m_spinner(new SpinningCircle(this)),
      m_cancel(iconButton(kCancelTip, this))
{
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setMinimumWidth(40);
    // The layout ignores the width the title asks for, so a long file name cannot push the row
    // wider. The minimum of 40 is the same floor that showTitle uses when it cuts the text.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The bar takes whole numbers, so showTask sets percent times 100 to keep two decimals: 37.25
    // becomes 3725 of 10000.
    m_progress->setRange(0, 10000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setStyleSheet(kBarStyle);
    m_error->setWordWrap(true);
    m_cancel->setIcon(MaterialIcon::icon(QStringLiteral("close"), palette().color(QPalette::WindowText), kIcon));
    m_folder->setIcon(MaterialIcon::icon(QStringLiteral("folder_open"), palette().color(QPalette::Highlight), kIcon));
    m_kind->setText(kTypeLabel + QString::fromUtf8(m_task->isUpload() ? kUploadWord : kDownloadWord));

    auto *top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(m_kind);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_sizes);
    middle->addStretch(1);
    middle->addWidget(m_speed);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_pause);
    bottom->addWidget(m_folder);
    bottom->addWidget(m_spinner);
    bottom->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(bottom);
    layout->addWidget(m_error);

    connect(m_pause, &QToolButton::clicked, this, [this] { emit pauseOrResume(m_task); });
    connect(m_cancel, &QToolButton::clicked, this, [this] { emit cancel(m_task); });
    connect(m_folder, &QToolButton::clicked, this, [this] { emit showFolder(m_task); });
    FileManager &shown = *m_task;
    // A field that showTask comes to use must be added to this list, or the row stays stale when
    // that field alone changes. With the row as receiver, the connections end when it is
    // destroyed.
    for (ObservableBase *field : std::initializer_list<ObservableBase *>{
             &shown.transferred, &shown.status, &shown.totalSize, &shown.percent, &shown.fileName, &shown.isFolder,
             &shown.folderName, &shown.speed, &shown.error, &shown.warning})
        connect(field, &ObservableBase::changed, this, &SftpTransferRow::showTask);
    // The signals tell of later changes, so the state the task already has is drawn here.
    showTask();
}

void SftpTransferRow::showTask()
{
    const FileManager &task = *m_task;
    const int status = task.status.value();
    const bool done = status == TransferStatus::kDone;
    // Failure is told by the error text and not by the status, so it can go with any status value.
    const bool failed = !task.error.value().isEmpty();
    showTitle();
    m_title->setStyleSheet(done ? QStringLiteral("color: %1;").arg(kDoneGreen.name()) : QString());
    m_sizes->setText(TransferTexts::sizesText(task.transferred.value(), task.totalSize.value()));
    const bool packing = status == TransferStatus::kPacking;
    const bool unpacking = status == TransferStatus::kUnpacking;
    m_speed->setText(status == TransferStatus::kRunning ? TransferTexts::speedText(task.speed.value())
                     : packing                          ? kPackingText
                     : unpacking                        ? kUnpackingText
                                                        : QString());
    m_progress->setValue(int(task.percent.value() * 100));
    // Error and warning share one label: an error hides the warning, and with neither the label is
    // hidden.
    m_error->setText(failed ? task.error.value() : task.warning.value());
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg((failed ? kRed : kAmber).name()));
    m_error->setVisible(failed || !task.warning.value().isEmpty());

    // While an upload is packing it has no pause button. In its other states the button is also
    // the status sign: a pause icon while running, a green check when done, a red arrow otherwise.
    m_pause->setVisible(task.isUpload() && !packing);
    if (task.isUpload()) {
        const bool running = status == TransferStatus::kRunning;
        const QString icon = running ? QStringLiteral("pause") : done ? QStringLiteral("check_circle") : QStringLiteral("play_arrow");
        const QColor color = running ? palette().color(QPalette::WindowText) : done ? kDoneGreen : kRed;
        m_pause->setIcon(MaterialIcon::icon(icon, color, kIcon));
        m_pause->setToolTip(running ? kPauseTip : kResumeTip);
    }
    m_folder->setVisible(!task.isUpload() && done);
    // A failed download shows its error where the spinner would turn.
    m_spinner->setVisible(!task.isUpload() && !done && !failed);
}

void SftpTransferRow::showTitle()
{
    const QString title = m_task->isFolder.value() == 1 ? m_task->folderName.value() : m_task->fileName.value();
    // The cut depends on the label's present width and font: a 300 px name in a 200 px label ends
    // in an ellipsis. It starts from the task's name and not from the label's text, so a row that
    // grows gets its letters back.
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, qMax(40, m_title->width())));
    m_title->setToolTip(title);
}

void SftpTransferRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showTitle();
}
