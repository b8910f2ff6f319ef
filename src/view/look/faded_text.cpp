/*
 * Writes white for the dark theme or black for the light one at the given opacity.
 */
#include "view/look/faded_text.h"

#include <QColor>

QString FadedText::sheet(bool dark, qreal opacity)
{
    QColor text = dark ? Qt::white : Qt::black;
    text.setAlphaF(opacity);
    return QStringLiteral("color: rgba(%1, %2, %3, %4);").arg(text.red()).arg(text.green()).arg(text.blue()).arg(text.alphaF());
}
