#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A filled circle, optionally with a white Material icon in its middle.
class ColorDot : public QWidget
{
    Q_OBJECT
public:
    ColorDot(const QColor &color, int diameter, const QString &iconName = {}, QWidget *parent = nullptr);

    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_iconName;
};
