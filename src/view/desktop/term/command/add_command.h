#pragma once

#include <QWidget>

class AddMenuEntry;
class CommandLogic;
class QVBoxLayout;

// The add/edit dialog of a command: "添加命令" (the form) and "分组管理" (the groups) beside a
// menu; each switch builds the shown tab anew.
class AddCommand : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kCommandEntry[] = "添加命令";
    static constexpr char kGroupEntry[] = "分组管理";
    static constexpr double kWidthShare = 0.5;
    static constexpr double kHeightShare = 0.9;
    static constexpr int kMenuWidth = 150;
    static constexpr int kTabMargin = 16;

    explicit AddCommand(QWidget *parent = nullptr);

    // Over the active window, for the command in CommandLogic::editCommand (none: a new one).
    static void showDialog();

    QWidget *currentTab() const { return m_tab; }
    AddMenuEntry *menuEntry(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AddMenuEntry *buildMenuItem(const QString &title, int index);
    void followTab();

    CommandLogic &m_logic;
    QList<AddMenuEntry *> m_entries;
    QVBoxLayout *m_right;
    QWidget *m_tab = nullptr;
};
