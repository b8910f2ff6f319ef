#pragma once

#include <QWidget>

// The side menu: logo, search field, the entries that switch the main page, the latest notice
// and the account card. Each new menu asks the online service for the notice again.
class MenuPage : public QWidget
{
    Q_OBJECT
public:
    explicit MenuPage(QWidget *parent = nullptr);

protected:
    // The theme's surface colour.
    void paintEvent(QPaintEvent *event) override;
};
