#pragma once

#include <QRegion>
#include <QSize>

// The region of a rounded rectangle, to clip a widget's children to rounded corners.
class RoundedRegion
{
public:
    static QRegion of(QSize size, qreal radius);
};
