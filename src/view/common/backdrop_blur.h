#pragma once

#include <QImage>

// Blurs a picture of what lies behind a translucent panel.
class BackdropBlur
{
public:
    static QImage blurred(const QImage &image, qreal radius);
};
