#pragma once

#include <QWidget>

// Holds the place of a session's status bar under the panes until the bar itself exists.
class StatusBarPlaceholder : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    explicit StatusBarPlaceholder(QWidget *parent = nullptr);
};
