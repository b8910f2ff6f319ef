#pragma once

#include <QColor>
#include <QTimeLine>
#include <QWidget>

// A percentage bar with its label drawn on it; a new value slides in from the previous one.
class SmoothProgressBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 18;
    static constexpr int kAnimationMs = 500;
    static constexpr QRgb kDefaultBackground = 0xFFE0E0E0;

    SmoothProgressBar(QColor bar, QWidget *parent = nullptr);

    // Values outside 0..1 are drawn clamped.
    void setValue(double value);
    void setLabel(const QString &label);
    void setBackground(QColor background);
    double value() const { return m_value; }
    double shown() const { return m_shown; }
    QString label() const { return m_label; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_bar;
    QColor m_background = QColor::fromRgba(kDefaultBackground);
    double m_value = 0;
    double m_shown = 0;
    // Where the running slide started.
    double m_from = 0;
    QString m_label;
    QTimeLine m_animation;
};
