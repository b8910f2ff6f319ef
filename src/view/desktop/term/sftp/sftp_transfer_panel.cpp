/*
 * Lists the transfer tasks and passes the user's choices on to the transfer logic. The task list
 * and the download path are held by reference, so both must outlive the panel. When the list
 * reports a change, showTasks drops the rows and builds new ones; a row's signals carry its task
 * back to TransferRuns or showFolder. The rounded background is painted by hand in paintEvent.
 */
#include "view/desktop/term/sftp/sftp_transfer_panel.h"

#include "core/common/color_util.h"
#include "core/common/external_open.h"
#include "core/logic/transfer/transfer_runs.h"
#include "view/common/material_icon.h"
#include "view/desktop/term/sftp/sftp_transfer_row.h"

#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 8;
constexpr int kOuterRadius = 20;
constexpr int kIcon = 18;

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

SftpTransferPanel::SftpTransferPanel(TransferTasks &tasks, QString &downloadPath, QWidget *parent)
    : QWidget(parent), m_tasks(tasks), m_downloadPath(downloadPath), m_count(new QLabel(this)),
      m_clear(new QToolButton(this)), m_close(new QToolButton(this)), m_rows(new QVBoxLayout)
{
    const QColor text = palette().color(QPalette::WindowText);
    m_clear->setIcon(MaterialIcon::icon(QStringLiteral("delete_sweep"), text, kIcon));
    m_clear->setToolTip(QString::fromUtf8(kClearTip));
    m_clear->setAutoRaise(true);
    m_close->setIcon(MaterialIcon::icon(QStringLiteral("close"), text, kIcon));
    m_close->setAutoRaise(true);
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);

    auto *header = new QHBoxLayout;
    header->addWidget(m_count, 1);
    header->addWidget(m_clear);
    header->addWidget(m_close);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    // m_rows was created without a parent; contentLayout takes it over here.
    contentLayout->addLayout(m_rows);
    // The stretch takes the spare height, so a few rows stay together at the top.
    contentLayout->addStretch(1);
    auto *scroll = new QScrollArea(this);
    // The content follows the width of the viewport instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(header);
    layout->addWidget(scroll, 1);

    connect(m_clear, &QToolButton::clicked, this, [this] { m_tasks.clearFinished(); });
    connect(m_close, &QToolButton::clicked, this, &SftpTransferPanel::closeRequested);
    connect(&m_tasks.tasks, &ObservableBase::changed, this, &SftpTransferPanel::showTasks);
    // The signal reports later changes only, so the tasks already in the list are shown here.
    showTasks();
}

// The list is collected afresh from the layout in display order. Its pointers are dead after the
// next change of the tasks, because showTasks deletes the rows.
QList<SftpTransferRow *> SftpTransferPanel::rows() const
{
    QList<SftpTransferRow *> shown;
    // A layout item without a widget gives null, which qobject_cast passes on, so it is skipped.
    for (int at = 0; at < m_rows->count(); ++at)
        if (auto *row = qobject_cast<SftpTransferRow *>(m_rows->itemAt(at)->widget()))
            shown.append(row);
    return shown;
}

void SftpTransferPanel::showTasks()
{
    m_count->setText(QString::fromUtf8(kCountLabel) + QString::number(m_tasks.tasks.size()));
    // rows() returns a list of its own, so the layout losing an item with each deleted row does
    // not disturb this loop.
    for (SftpTransferRow *row : rows())
        delete row;
    for (const TransferTasks::Task &task : m_tasks.tasks.value()) {
        auto *row = new SftpTransferRow(task);
        connect(row, &SftpTransferRow::pauseOrResume, this,
                [this](const TransferTasks::Task &shown) { TransferRuns::pauseOrResume(m_tasks, shown); });
        connect(row, &SftpTransferRow::cancel, this,
                [this](const TransferTasks::Task &shown) { TransferRuns::cancel(m_tasks, shown); });
        connect(row, &SftpTransferRow::showFolder, this, &SftpTransferPanel::showFolder);
        // The row was made without a parent; adding it to the layout hands it to the scrolled
        // content widget.
        m_rows->addWidget(row);
    }
}

void SftpTransferPanel::showFolder(const TransferTasks::Task &task) const
{
    // A value of 1 marks a folder task, whose name is in folderName; other tasks use fileName.
    const QString name = task->isFolder.value() == 1 ? task->folderName.value() : task->fileName.value();
    // The path is read through the reference at the time of the click, so a folder chosen later
    // also applies to tasks listed before.
    const QString path = QDir(m_downloadPath).filePath(name);
    // A failure is only logged; the panel stays as it is.
    if (Status shown = ExternalOpen::showInFolder(path); !shown)
        qWarning().noquote() << shown.error();
}

void SftpTransferPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(palette());
    // A dark window gets a factor of 1.5 at 80 percent opacity, a light one 0.7 at only 20
    // percent, so the tint is much fainter there.
    QColor background = ColorUtil::adjustColorBrightness(palette().color(QPalette::Window), dark ? 1.5 : 0.7);
    background.setAlphaF(dark ? 0.8 : 0.2);
    // Over the listing the panel must stay readable, so the translucent colour lies on the plain window.
    QPainterPath shape;
    // Both fills use the same shape; the corners outside its radius stay unpainted and show what
    // lies below the panel.
    shape.addRoundedRect(QRectF(rect()), kOuterRadius, kOuterRadius);
    painter.fillPath(shape, palette().color(QPalette::Window));
    painter.fillPath(shape, background);
}
