#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// A Material icon drawn at 16 pixels that breathes while active: its colour runs from `color` at full
// transparency to `activeColor` fully opaque and back, one way taking `periodMs`, for as long as it stays
// active. Inactive, it is drawn still in `color`. Its animation repaints only itself.
class BreathingIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSize = 16;

    BreathingIcon(bool active, const QColor &color, const QColor &activeColor, const QString &icon, int periodMs,
                  QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool isBreathing() const;
    // The still colour, which also follows the theme.
    void setColor(const QColor &color);
    // The colour the icon is drawn in now.
    QColor currentColor() const;

    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_active = false;
    QColor m_color;
    QColor m_activeColor;
    QString m_icon;
    // Runs 0 to 2 once per breath; past 1 it counts back down.
    QVariantAnimation *m_animation;
};
