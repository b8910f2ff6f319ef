#pragma once

#include <QWidget>

// The main window; its frame, menu and pages come with the application shell.
class HomeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HomeWindow(QWidget *parent = nullptr);
};
