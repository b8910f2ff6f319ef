#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// A Material icon whose opacity pulses between 10 % and full without end, from its first
// showing; one way takes `sweepMs`.
class PulsingIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kLowestOpacity = 0.1;

    PulsingIcon(const QString &name, const QColor &color, int pixelSize, int sweepMs, QWidget *parent = nullptr);

    qreal opacity() const;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    int m_pixelSize;
    QVariantAnimation *m_animation;
};
