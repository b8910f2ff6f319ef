/*
 * Lets the user choose a colour by dragging, by clicking a swatch or by typing, and paints most of
 * its parts itself; only the value text and the hexadecimal field are child widgets. The chosen
 * colour and a separate hue are the shared state. A press fixes the region being dragged, dragTo
 * turns positions into colour components, and showValues then refreshes texts and painting.
 * Painting and hit testing both take their rectangles from regionRect and swatchRect, so they stay
 * aligned.
 */
#include "view/common/color_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Room for the markers, which stand out over the edges of what they mark.
constexpr int kInset = 8;
// 300 less 8 on each side leaves 284.
constexpr int kInnerWidth = ColorPicker::kWidth - 2 * kInset;
constexpr int kAreaHeight = 150;
constexpr int kStripHeight = 12;
constexpr int kGap = 10;
constexpr int kSwatchSize = 24;
constexpr int kPreviewSize = 36;
// Each row starts where the one above ends plus a gap: hue at 168, alpha at 190, swatches at 212,
// and the painted part ends at 246.
constexpr int kHueTop = kInset + kAreaHeight + kGap;
constexpr int kAlphaTop = kHueTop + kStripHeight + kGap;
constexpr int kSwatchTop = kAlphaTop + kStripHeight + kGap;
constexpr int kPaintedHeight = kSwatchTop + kSwatchSize + kGap;
constexpr int kMarkerRadius = 6;

// Maps a pixel offset to 0 to 1. Dividing by length - 1 lets the last pixel reach exactly 1:
// offset 283 of 284 gives 1. The clamp covers drags that run outside the region, and the inner
// maximum avoids dividing by zero.
float fraction(int offset, int length)
{
    return std::clamp(offset / float(std::max(length - 1, 1)), 0.0f, 1.0f);
}

// Two opposite quarters of an 8 pixel tile are grey, so the repeated texture shows through
// translucent colours as squares of 4 pixels.
QBrush checkerboard()
{
    QPixmap tile(8, 8);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.fillRect(0, 0, 4, 4, Qt::lightGray);
    painter.fillRect(4, 4, 4, 4, Qt::lightGray);
    return QBrush(tile);
}

QString valuesText(const QColor &color)
{
    const QColor hsl = color.toHsl();
    // Qt reports the hue of a grey as -1, which is shown as 0 here.
    return QStringLiteral("RGB %1, %2, %3\nHSV %4°, %5%, %6%\nHSL %7°, %8%, %9%")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(std::max(color.hsvHue(), 0))
        .arg(qRound(color.hsvSaturationF() * 100))
        .arg(qRound(color.valueF() * 100))
        .arg(std::max(hsl.hslHue(), 0))
        .arg(qRound(hsl.hslSaturationF() * 100))
        .arg(qRound(hsl.lightnessF() * 100));
}

} // namespace

ColorPicker::ColorPicker(QRgb color, QWidget *parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    m_values = new QLabel(this);
    m_hex = new QLineEdit(this);
    // The validator also lets unfinished input such as three digits through; typedColor decides
    // what counts as a colour.
    m_hex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,8}")), m_hex));
    connect(m_hex, &QLineEdit::editingFinished, this, &ColorPicker::takeHexText);

    auto *values = new QHBoxLayout;
    // The left margin of 54 leaves room for the preview circle that paintPreview draws beside the
    // text.
    values->setContentsMargins(kInset + kPreviewSize + kGap, 0, kInset, 0);
    values->addWidget(m_values, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the child widgets below everything that is painted by hand.
    layout->addSpacing(kPaintedHeight);
    layout->addLayout(values);
    auto *hex = new QHBoxLayout;
    hex->setContentsMargins(kInset, 0, kInset, kInset);
    hex->addWidget(m_hex);
    layout->addLayout(hex);
    // Comes last because showValues writes to both the label and the field.
    setColor(color);
}

QRgb ColorPicker::color() const
{
    return m_color.rgba();
}

void ColorPicker::setColor(QRgb argb)
{
    m_color = QColor::fromRgba(argb);
    // A grey has no hue and reports a negative one, so the previous hue stays in use for the
    // square and the strip.
    if (m_color.hsvHueF() >= 0)
        m_hue = m_color.hsvHueF();
    showValues();
}

void ColorPicker::setHexFieldVisible(bool visible)
{
    m_hex->setVisible(visible);
}

QRect ColorPicker::regionRect(Region region) const
{
    switch (region) {
    case Region::Area:
        return QRect(kInset, kInset, kInnerWidth, kAreaHeight);
    case Region::Hue:
        return QRect(kInset, kHueTop, kInnerWidth, kStripHeight);
    case Region::Alpha:
        return QRect(kInset, kAlphaTop, kInnerWidth, kStripHeight);
    case Region::None:
        break;
    }
    return {};
}

QRect ColorPicker::swatchRect(int index) const
{
    const int count = int(kSwatches.size());
    // Ten swatches of 24 leave 44 pixels for nine gaps. Integer division makes each gap 4, so
    // swatches start 28 apart and the row ends slightly short of the right edge.
    const int spacing = (kInnerWidth - count * kSwatchSize) / (count - 1);
    return QRect(kInset + index * (kSwatchSize + spacing), kSwatchTop, kSwatchSize, kSwatchSize);
}

QString ColorPicker::hexText(QRgb argb)
{
    // Padding to eight digits keeps the leading zeros of a low alpha: 0x000000FF becomes
    // "000000FF".
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

void ColorPicker::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // A swatch sets the whole colour, alpha included, and starts no drag, so moving on with the
    // button held changes nothing.
    if (const int swatch = swatchAt(point); swatch >= 0) {
        pick(QColor::fromRgba(kSwatches[swatch]));
        return;
    }
    // The press already picks the colour under it; a press outside the regions leaves None, which
    // dragTo ignores.
    m_dragging = regionAt(point);
    dragTo(point);
}

void ColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->position().toPoint());
}

void ColorPicker::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = Region::None;
}

ColorPicker::Region ColorPicker::regionAt(QPoint point) const
{
    for (Region region : {Region::Area, Region::Hue, Region::Alpha}) {
        if (regionRect(region).contains(point))
            return region;
    }
    return Region::None;
}

int ColorPicker::swatchAt(QPoint point) const
{
    for (int i = 0; i < int(kSwatches.size()); ++i) {
        if (swatchRect(i).contains(point))
            return i;
    }
    return -1;
}

void ColorPicker::dragTo(QPoint point)
{
    if (m_dragging == Region::None)
        return;
    // The region was fixed at the press, so a drag that wanders over another strip still changes
    // the first one.
    const QRect rect = regionRect(m_dragging);
    const float x = fraction(point.x() - rect.left(), rect.width());
    // The components that the dragged region does not control carry over from the current colour.
    float saturation = m_color.hsvSaturationF();
    float value = m_color.valueF();
    float alpha = m_color.alphaF();
    if (m_dragging == Region::Area) {
        saturation = x;
        // The top of the square is full value and the bottom is black, so the vertical fraction is
        // inverted.
        value = 1 - fraction(point.y() - rect.top(), rect.height());
    } else if (m_dragging == Region::Hue) {
        // The strip's right end is red again; it stands for the same hue as the left end.
        m_hue = x < 1 ? x : 0;
    } else {
        alpha = x;
    }
    // Built from m_hue, not from the colour's own hue, which may be undefined for a grey.
    m_color = QColor::fromHsvF(m_hue, saturation, value, alpha);
    showValues();
    emit colorPicked(color());
}

void ColorPicker::pick(const QColor &color)
{
    // setColor is silent by design, so the signal for a user's choice is sent from here.
    setColor(color.rgba());
    emit colorPicked(this->color());
}

void ColorPicker::takeHexText()
{
    // A field left unchanged is no pick; anything that is not a colour shows the current one again.
    if (const std::optional<QRgb> typed = typedColor(); typed && *typed != color()) {
        pick(QColor::fromRgba(*typed));
        return;
    }
    // Also tidies text that names the current colour: "#ff2196f3" becomes "FF2196F3".
    showValues();
}

std::optional<QRgb> ColorPicker::typedColor() const
{
    // "#2196F3" loses its sign and yields 0xFF2196F3. Empty text fails to parse, and "F00" parses
    // but is turned down for its length.
    const QString digits = m_hex->text().remove(QLatin1Char('#'));
    bool parsed = false;
    const QRgb typed = digits.toUInt(&parsed, 16);
    if (!parsed)
        return std::nullopt;
    if (digits.size() == 8)
        return typed;
    if (digits.size() == 6)
        return typed | 0xFF000000;
    return std::nullopt;
}

// Every change of colour ends here. Setting the field's text from code does not emit
// editingFinished, so this cannot loop back into takeHexText.
void ColorPicker::showValues()
{
    m_values->setText(valuesText(m_color));
    m_hex->setText(hexText(color()));
    update();
}

void ColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintArea(painter);

    QLinearGradient hues(regionRect(Region::Hue).topLeft(), regionRect(Region::Hue).topRight());
    // Seven stops, 60 degrees apart; the modulo brings the last one back to hue 0, so the strip
    // ends in red as it began.
    for (int step = 0; step <= 6; ++step)
        hues.setColorAt(step / 6.0, QColor::fromHsvF(float(step % 6) / 6.0f, 1, 1));
    paintStrip(painter, Region::Hue, hues);

    const QRect alphaRect = regionRect(Region::Alpha);
    // The chequered pass has to come first, since the gradient that follows is translucent and
    // lets it show.
    paintStrip(painter, Region::Alpha, checkerboard());
    QLinearGradient alphas(alphaRect.topLeft(), alphaRect.topRight());
    QColor clear = m_color;
    clear.setAlpha(0);
    alphas.setColorAt(0, clear);
    // Building the colour from rgb() drops the alpha, so the right end is opaque whatever the
    // current alpha is.
    alphas.setColorAt(1, QColor(m_color.rgb()));
    paintStrip(painter, Region::Alpha, alphas);

    paintSwatches(painter);
    paintPreview(painter);
}

void ColorPicker::paintArea(QPainter &painter) const
{
    const QRect rect = regionRect(Region::Area);
    QPainterPath clip;
    clip.addRoundedRect(rect, 6, 6);
    painter.save();
    painter.setClipPath(clip);
    // White to the pure hue from left to right, then clear to black from top to bottom: together
    // they show every saturation and value of m_hue.
    QLinearGradient saturation(rect.topLeft(), rect.topRight());
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, QColor::fromHsvF(m_hue, 1, 1));
    painter.fillRect(rect, saturation);
    QLinearGradient value(rect.topLeft(), rect.bottomLeft());
    value.setColorAt(0, Qt::transparent);
    value.setColorAt(1, Qt::black);
    painter.fillRect(rect, value);
    // Lifts the rounded clip so that the marker can overhang the edges of the square.
    painter.restore();

    // The inverse of the mapping in dragTo: saturation 0.5 puts the marker at 8 + 0.5 * 283 =
    // 149.5.
    const QPointF marker(rect.left() + m_color.hsvSaturationF() * (rect.width() - 1),
                         rect.top() + (1 - m_color.valueF()) * (rect.height() - 1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(marker, kMarkerRadius, kMarkerRadius);
    // A faint dark ring outside the white one keeps the marker visible on pale colours.
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawEllipse(marker, kMarkerRadius + 1.5, kMarkerRadius + 1.5);
}

void ColorPicker::paintStrip(QPainter &painter, Region region, const QBrush &brush) const
{
    const QRect rect = regionRect(region);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(rect, kStripHeight / 2.0, kStripHeight / 2.0);
    // Only the chequered background uses a texture brush, and it gets no knob; the gradient pass
    // draws it.
    if (brush.style() == Qt::TexturePattern)
        return;
    const float position = region == Region::Hue ? m_hue : m_color.alphaF();
    // The knob's centre stays half a strip height inside both ends, running from x = 14 to x =
    // 286.
    const QPointF knob(rect.left() + kStripHeight / 2.0 + position * (rect.width() - kStripHeight), rect.center().y() + 0.5);
    painter.setBrush(palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawEllipse(knob, kStripHeight / 2.0 + 2, kStripHeight / 2.0 + 2);
}

void ColorPicker::paintSwatches(QPainter &painter) const
{
    // Compared with alpha included, so a swatch colour made translucent is no longer marked as
    // chosen.
    const QRgb current = color();
    for (int i = 0; i < int(kSwatches.size()); ++i) {
        const QRect rect = swatchRect(i);
        painter.setBrush(QColor::fromRgba(kSwatches[i]));
        const bool chosen = kSwatches[i] == current;
        painter.setPen(chosen ? QPen(palette().color(QPalette::Text), 2) : Qt::NoPen);
        // Shrinking by one pixel keeps the 2 pixel outline inside the swatch rectangle.
        painter.drawEllipse(QRectF(rect).adjusted(1, 1, -1, -1));
    }
}

void ColorPicker::paintPreview(QPainter &painter) const
{
    // Centred on the label's laid-out position, so it follows the text if the layout moves it.
    const QRectF rect(kInset, m_values->geometry().center().y() - kPreviewSize / 2.0, kPreviewSize, kPreviewSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(checkerboard());
    painter.drawEllipse(rect);
    painter.setBrush(QColor::fromRgba(color()));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawEllipse(rect);
}
