#pragma once

#include <QWidget>

// The assistant's conversation view inside the floating panel.
class AiPage : public QWidget
{
    Q_OBJECT
public:
    explicit AiPage(QWidget *parent = nullptr);
};
