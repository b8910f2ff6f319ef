#pragma once

#include <QColor>
#include <QWidget>

// A widget framed by a thin rounded border, faint grey unless given a colour.
class OutlinedCard : public QWidget
{
public:
    explicit OutlinedCard(QWidget *parent = nullptr);

    void setBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
};
