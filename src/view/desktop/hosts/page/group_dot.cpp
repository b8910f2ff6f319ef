/*
 * Turns a group's colour text into a QColor and a QColor into a round pixmap sharp on high-density
 * screens.
 */
#include "view/desktop/hosts/page/group_dot.h"

#include "view/desktop/hosts/groups_content_state.h"

#include <QGuiApplication>
#include <QPainter>

namespace {
constexpr quint32 kOpaque = 0xFF000000;
}

QColor GroupDot::colorOf(const QString &text, bool withAlpha)
{
    const std::optional<quint32> argb = GroupsContentState::parseColor(text);
    if (!argb)
        return {};
    // For example 0x00336699 becomes 0xFF336699.
    return QColor::fromRgba(withAlpha ? *argb : (*argb | kOpaque));
}

QPixmap GroupDot::pixmap(const QColor &color, int size)
{
    const qreal ratio = qApp->devicePixelRatio();
    // At a ratio of 2 a dot of size 10 gets 20 by 20 device pixels, while the drawing below still
    // uses logical units.
    QPixmap dot(QSize(size, size) * ratio);
    dot.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so the corners around the circle must be cleared.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, size, size));
    return dot;
}
