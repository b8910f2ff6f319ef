#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;

// A hue, saturation and value picker, 300 pixels wide: the saturation/value square, a hue
// strip, an alpha strip, a row of ready colours, the values as RGB, HSV and HSL, and a field
// that takes the colour in hexadecimal (AARRGGBB, or RRGGBB for an opaque one).
class ColorPicker : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kDefaultColor = 0xFF2196F3;
    static constexpr int kWidth = 300;
    static constexpr std::array<QRgb, 10> kSwatches = {0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF3F51B5, 0xFF2196F3,
                                                       0xFF00BCD4, 0xFF4CAF50, 0xFFFFEB3B, 0xFFFF9800, 0xFF795548};
    enum class Region { None, Area, Hue, Alpha };

    explicit ColorPicker(QRgb color = kDefaultColor, QWidget *parent = nullptr);

    QRgb color() const;
    // Shows the colour without emitting colorPicked.
    void setColor(QRgb argb);
    void setHexFieldVisible(bool visible);

    // Where each part is drawn, in widget coordinates.
    QRect regionRect(Region region) const;
    QRect swatchRect(int index) const;

    // Eight upper-case hexadecimal digits, alpha first.
    static QString hexText(QRgb argb);

signals:
    // Every change the user makes, as ARGB.
    void colorPicked(QRgb argb);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Region regionAt(QPoint point) const;
    int swatchAt(QPoint point) const;
    void dragTo(QPoint point);
    void pick(const QColor &color);
    void takeHexText();
    std::optional<QRgb> typedColor() const;
    void showValues();
    void paintArea(QPainter &painter) const;
    void paintStrip(QPainter &painter, Region region, const QBrush &brush) const;
    void paintSwatches(QPainter &painter) const;
    void paintPreview(QPainter &painter) const;

    QColor m_color;
    // Kept apart from the colour so that a grey keeps the hue it was dragged from.
    float m_hue = 0;
    Region m_dragging = Region::None;
    QLabel *m_values = nullptr;
    QLineEdit *m_hex = nullptr;
};
