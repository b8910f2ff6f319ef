#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class ConfigServiceLogic;
class IndexLogic;
class MenuArea;
class PageNavigator;

// The page inside the window frame: the side menu on the left and, beside it, the one main
// page that IndexLogic switches by route.
class IndexPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kAutoCloseMenuSetting{"term_auto_close_menu"};

    explicit IndexPage(QWidget *parent = nullptr);
    ~IndexPage() override;

    MenuArea *menuArea() const { return m_menuArea; }
    PageNavigator *navigator() const { return m_navigator; }

protected:
    // The page background at the alpha of the background transparency, so the window's
    // picture shows through.
    void paintEvent(QPaintEvent *event) override;

private:
    void readAutoCloseMenu();
    void showRoute(const QString &route);

    IndexLogic &m_index;
    ConfigServiceLogic &m_configs;
    MenuArea *m_menuArea;
    PageNavigator *m_navigator;
    // Read once at start; a change on the settings page counts from the next start.
    bool m_autoCloseMenu = false;
};
