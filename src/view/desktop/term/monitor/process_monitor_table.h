#pragma once

#include "core/model/top_processes.h"

#include <QColor>
#include <QFrame>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;
class TermModel;

// The busiest processes of the session's host, as the process probe last reported them; a row opens its
// details, from which the process can be killed.
class ProcessMonitorTable : public QFrame
{
    Q_OBJECT

public:
    static constexpr char kEmpty[] = "暂无进程数据";
    static constexpr char kUnknown[] = "未知";

    ProcessMonitorTable(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    static QString getStateMeaning(const QString &state);
    static QColor levelColor(double percent);
    static QColor stateColor(const QString &state);
    static QString memoryText(const TopProcess &process);
    // One row's cells: name, pid, state, CPU, memory, user.
    static QStringList cells(const TopProcess &process);
    int rows() const { return int(m_rows.size()); }

signals:
    void opened(const TopProcess &process);

protected:
    void changeEvent(QEvent *event) override;

private:
    class Row;

    void showProcesses();
    QWidget *header();
    void open(const TopProcess &process);

    std::shared_ptr<TermModel> m_session;
    QVBoxLayout *m_layout;
    QLabel *m_empty;
    QWidget *m_header;
    QList<Row *> m_rows;
    // The process of the row a press went to, as it was then, until the release.
    std::optional<TopProcess> m_pressed;
};
