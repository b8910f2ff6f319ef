#pragma once

#include <QWidget>

// Quick connect: for now only the room it takes, inside whatever frame shows it.
class FastConnectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FastConnectWidget(QWidget *parent = nullptr);
};
