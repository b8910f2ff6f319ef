#pragma once

#include "core/logic/transfer/transfer_tasks.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
class SpinningCircle;

// One row of the transfer list: the task's name, direction, sizes, speed and progress with its buttons. It
// follows the task's observable fields while it lives.
class SftpTransferRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr char kUploadWord[] = "上传";
    static constexpr char kDownloadWord[] = "下载";

    SftpTransferRow(TransferTasks::Task task, QWidget *parent = nullptr);

    const TransferTasks::Task &task() const { return m_task; }
    QToolButton *pauseButton() const { return m_pause; }
    QToolButton *cancelButton() const { return m_cancel; }
    QToolButton *folderButton() const { return m_folder; }
    QLabel *sizesLabel() const { return m_sizes; }
    QLabel *errorLabel() const { return m_error; }

protected:
    void resizeEvent(QResizeEvent *event) override;

signals:
    void pauseOrResume(const TransferTasks::Task &task);
    void cancel(const TransferTasks::Task &task);
    void showFolder(const TransferTasks::Task &task);

private:
    void showTask();
    void showTitle();

    TransferTasks::Task m_task;
    QLabel *m_title;
    QLabel *m_kind;
    QLabel *m_sizes;
    QLabel *m_speed;
    QLabel *m_error;
    QProgressBar *m_progress;
    QToolButton *m_pause;
    QToolButton *m_folder;
    SpinningCircle *m_spinner;
    QToolButton *m_cancel;
};
