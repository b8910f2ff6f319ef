#pragma once

#include <QWidget>

// The main window; its frame, menu and pages come with the application shell. It draws its own
// caption, so the system's title bar is off, and its background is whatever the pages paint.
class HomeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HomeWindow(QWidget *parent = nullptr);

    // Centres the window on its screen, shows it and gives it the focus.
    void showCentred();
    // The page fills the window from edge to edge; the window takes it.
    void setPage(QWidget *page);

protected:
    // Clears to transparent: the pages paint the background at the opacity of the background
    // transparency setting, and what they leave shows the desktop.
    void paintEvent(QPaintEvent *event) override;
};
