#pragma once

#include <QWidget>

#include <vector>

class AiLogic;
class IndexLogic;
class MenuEntryButton;
class MenuLogic;
class OpenTermCount;
struct MenuEntry;

// The side menu's entries, top to bottom, and what tapping them does.
class MenuEntryList : public QWidget
{
    Q_OBJECT
public:
    explicit MenuEntryList(QWidget *parent = nullptr);

private:
    void tap(const MenuEntry &entry);
    void open(const MenuEntry &entry);
    void refreshLooks();
    void refreshShown();

    MenuLogic &m_menu;
    IndexLogic &m_index;
    AiLogic &m_ai;
    OpenTermCount &m_terms;
    std::vector<MenuEntryButton *> m_buttons;
};
