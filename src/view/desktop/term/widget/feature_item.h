#pragma once

#include <QString>

// One slide of the what's-new dialog.
struct FeatureItem
{
    QString title;
    QString description;
    QString image; // an asset path: a still picture or an animated GIF
};
