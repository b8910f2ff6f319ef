/*
 * Draws a text button that can be marked as selected, in colours worked out from that mark and the
 * UI theme. The colours are not stored: a change of mark or theme only requests a repaint, and
 * painting works them out again.
 */
#include "view/desktop/hosts/add/add_menu_entry.h"

#include "core/common/theme_color_controller.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/custom_app_theme.h"

#include <QPainter>

namespace {
constexpr int kHeight = 40;
constexpr int kPadding = 16;
constexpr int kTextPixels = 14;
constexpr qreal kRadius = 8;

bool darkUi()
{
    return AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
}
} // namespace

AddMenuEntry::AddMenuEntry(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // update has several overloads; qOverload picks the one without arguments.
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, qOverload<>(&QWidget::update));
}

void AddMenuEntry::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QColor AddMenuEntry::textColor() const
{
    if (!m_selected)
        return palette().color(QPalette::WindowText);
    // In the dark theme the primary colour is already the fill behind the text, so the text is
    // white.
    return darkUi() ? Qt::white : QColor::fromRgba(CustomAppTheme::kPrimary);
}

QColor AddMenuEntry::backgroundColor() const
{
    if (!m_selected || !darkUi())
        return {};
    QColor primary = QColor::fromRgba(CustomAppTheme::kPrimary);
    // Replaces the colour's own alpha, so a little of what lies behind the entry shows through.
    primary.setAlphaF(kSelectedOpacity);
    return primary;
}

QSize AddMenuEntry::sizeHint() const
{
    // The padding counts for both sides: a text 60 pixels wide gives 92 by 40.
    return {kPadding * 2 + fontMetrics().horizontalAdvance(text()), kHeight};
}

void AddMenuEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const QColor background = backgroundColor(); background.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(rect(), kRadius, kRadius);
    }
    // A copy is changed, since setting the widget's own font while painting would request another
    // repaint.
    QFont font = this->font();
    font.setPixelSize(kTextPixels);
    font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(textColor());
    painter.drawText(rect().adjusted(kPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}
