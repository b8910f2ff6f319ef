#pragma once

#include "core/model/top_process.h"

#include <QDialog>

#include <memory>

class TermModel;

// The details of one process as they were when its row was clicked, with copying and the kill.
class ProcessDetailsSheet : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kKill[] = "终止进程";
    static constexpr char kConfirmTitle[] = "确认终止进程";
    static constexpr char kForceStop[] = "强制停止";
    static constexpr char kSuccess[] = "操作成功";
    static constexpr char kFailure[] = "操作失败";

    ProcessDetailsSheet(std::shared_ptr<TermModel> session, TopProcess process, QWidget *parent = nullptr);

    // The description that "复制全部信息" copies.
    static QString description(const TopProcess &process);
    static QString confirmText(const TopProcess &process);
    static QString successText(const TopProcess &process, const QString &output);
    // Asks the host to kill the process; the outcome is a toast, and the sheet closes on success.
    void kill();

private:
    void confirmKill();
    QWidget *chips();
    QWidget *detail(const QString &label, const QString &value);
    static void copy(const QString &text);

    std::weak_ptr<TermModel> m_session;
    const TopProcess m_process;
};
