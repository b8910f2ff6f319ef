#pragma once

class QWidget;

// Opens the command views as modal panels over the window, sized as shares of it.
class CommandDialogHost
{
public:
    static constexpr int kRadius = 12;

    // The dialog takes `content` and deletes itself on close.
    static void show(QWidget *content, double widthShare, double heightShare);
    // The panel's rounded page background, for the content's paint event.
    static void paintPanel(QWidget &content);
};
