#pragma once

#include <QComboBox>

// A drop-down whose arrow is drawn inside its rounded field, in the hint colour.
class GroupChooser : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kArrowSize = 20;
    static constexpr int kArrowMargin = 8;

    explicit GroupChooser(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
