#pragma once

#include "view/desktop/term/widget/feature_item.h"

#include <QList>

// The what's-new dialog, shown once per version. Empty until the animated-indicators issue fills it.
class NewFeaturesCarousel
{
public:
    static void show(const QList<FeatureItem> &) {}
};
