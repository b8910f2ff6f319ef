#pragma once

#include "core/logic/transfer/transfer_tasks.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;
class SftpTransferRow;

// The transfer list that lies over the listing: a header with the number of tasks, its clear and close
// buttons, and one row per task of all sessions, in list order.
class SftpTransferPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 600;
    static constexpr char kCountLabel[] = "当前任务数量: ";
    static constexpr char kClearTip[] = "清空已完成的任务";

    SftpTransferPanel(TransferTasks &tasks, QString &downloadPath, QWidget *parent = nullptr);

    QLabel *countLabel() const { return m_count; }
    QToolButton *clearButton() const { return m_clear; }
    QToolButton *closeButton() const { return m_close; }
    QList<SftpTransferRow *> rows() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showTasks();
    void showFolder(const TransferTasks::Task &task) const;

    TransferTasks &m_tasks;
    QString &m_downloadPath;
    QLabel *m_count;
    QToolButton *m_clear;
    QToolButton *m_close;
    QVBoxLayout *m_rows;
};
