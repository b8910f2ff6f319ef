#pragma once

#include <QWidget>

// The round badge of the user card: bold "SSH" on the secondary colour.
class MenuAvatar : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kText[] = "SSH";

    explicit MenuAvatar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
