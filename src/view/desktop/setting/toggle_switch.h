#pragma once

#include <QAbstractButton>

// A checkable track with a round knob: on in the primary colour, off in grey.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr QSize kSize{40, 22};

    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
