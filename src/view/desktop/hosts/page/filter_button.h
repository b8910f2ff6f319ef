/*
 * Declares a toolbar that keeps its three buttons as members and leaves the work behind them to
 * HostsLogic and the add dialog.
 */
#pragma once

#include <QWidget>

class HostsLogic;
class QPushButton;

// The toolbar beside the search bar: "添加主机", "云端下载" and "同步".
class FilterButton : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kAdd[] = "添加主机";
    static constexpr char kRestore[] = "云端下载";
    static constexpr char kSync[] = "同步";
    static constexpr int kIconSize = 18;

    explicit FilterButton(QWidget *parent = nullptr);

    QPushButton *addButton() const { return m_add; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *syncButton() const { return m_sync; }

private:
    // Runs inside the constructor's initialiser list, so it must not read the button members.
    QPushButton *button(const char *icon, const char *text);

    HostsLogic &m_logic;
    QPushButton *m_add;
    QPushButton *m_restore;
    QPushButton *m_sync;
};
