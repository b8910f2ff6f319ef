#pragma once

#include <QList>
#include <QWidget>

class AddLogic;
class AddMenuEntry;

// The host editor's menu of its five tabs; a click selects the entry's tab.
class AddMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 150;
    static constexpr char kJumpTitle[] = "跳板机";

    explicit AddMenu(AddLogic &logic, QWidget *parent = nullptr);

    // In tab order.
    const QList<AddMenuEntry *> &entries() const { return m_entries; }

private:
    AddMenuEntry *addEntry(const QString &text);
    void followTab();

    AddLogic &m_logic;
    QList<AddMenuEntry *> m_entries;
};
