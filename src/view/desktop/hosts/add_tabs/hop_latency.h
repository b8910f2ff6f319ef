#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The latency line of a chain entry: its text and colour. An invalid colour leaves the
// label in the theme's text colour.
class HopLatency
{
public:
    static constexpr int kFastMs = 60;
    static constexpr int kSlowMs = 150;
    static constexpr QRgb kGreen = 0xFF4CAF50;
    static constexpr QRgb kOrange = 0xFFFF9800;

    QString text;
    QColor color;

    // An entry without a host id (the unsaved target), which is never measured.
    static HopLatency unmeasured();
    // Nothing while the probe runs; -1 for no reply.
    static HopLatency of(std::optional<int> milliseconds);
};
