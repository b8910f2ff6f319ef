#pragma once

#include "view/desktop/hosts/add_logic.h"

#include <QString>
#include <QWidget>

class AddMenu;
class QPushButton;
class QVBoxLayout;

// The host editor dialog: a menu of five tabs on the left, the selected tab on the right and,
// on the tabs that edit the form, the save buttons under it. The page owns the editor's
// controller, so each opening starts with an empty form and closing drops it.
class AddPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kSaveAndConnectText[] = "保存并连接";
    static constexpr qreal kWidthShare = 0.6;
    static constexpr qreal kHeightShare = 0.9;
    static constexpr qreal kRadius = 12;
    static constexpr int kTabMargin = 16;
    // The first tab whose changes are stored at once, without the save buttons.
    static constexpr int kFirstStoringTab = 3;

    // A non-empty id loads that stored host into the form.
    explicit AddPage(const QString &hostId = {}, QWidget *parent = nullptr);

    // Opens the editor over the active window, sized by it.
    static void showDialog(const QString &hostId);

    AddLogic &logic() { return m_logic; }
    AddMenu *menu() const { return m_menu; }
    QWidget *tab() const { return m_tab; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *saveAndConnectButton() const { return m_saveAndConnect; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildTab(int index);
    void followTab();

    AddLogic m_logic;
    AddMenu *m_menu;
    QVBoxLayout *m_right;
    QWidget *m_tab = nullptr;
    QPushButton *m_save;
    QPushButton *m_saveAndConnect;
};
