#pragma once

#include "view/desktop/term/widget/feature_item.h"

#include <QList>

// The what's-new dialog, shown once per version. It shows nothing yet.
class NewFeaturesCarousel
{
public:
    static void show(const QList<FeatureItem> &) {}
};
