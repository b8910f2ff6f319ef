/*
 * Checks that the icon font turns a name such as "dashboard" into one glyph, and that the pixmap
 * made from it is a well-filled square in the requested colour. The first test measures text
 * widths, the second counts painted pixels.
 */
#include "view/common/material_icon.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// Names to be tried as ligatures; those with underscores must also collapse into a single glyph.
const QStringList kNames{"dashboard", "terminal", "blur_on", "edit_note", "lightbulb", "settings", "search", "close",
                         "arrow_back", "arrow_forward", "minimize", "crop_square", "filter_none", "check_circle",
                         "info", "warning", "error"};
constexpr int kSize = 24;

struct Ink
{
    int painted = 0;
    QRgb solid = 0;
};

// How many pixels carry ink, and the colour of a fully covered one.
Ink inkOf(const QImage &image)
{
    // solid stays 0 when no pixel is fully covered; with several it keeps the last. Partly covered
    // edge pixels count as painted but say nothing reliable about the colour.
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink.painted += qAlpha(pixel) > 0;
            if (qAlpha(pixel) == 255)
                ink.solid = pixel;
        }
    return ink;
}
}

TEST(MaterialIcon, LigatureIsOneGlyphNotItsLetters)
{
    ASSERT_TRUE(MaterialIcon::isAvailable());
    const QFont font = MaterialIcon::font(kSize);
    // QFontInfo reports the font really in use, so a silent substitution by the system is noticed.
    EXPECT_EQ(QFontInfo(font).family(), QString(MaterialIcon::kFamily));
    const QFontMetrics metrics(font);
    for (const QString &name : kNames) {
        const int advance = metrics.horizontalAdvance(name);
        // One glyph is about as wide as the font size: for 24 the limits are 19 and 28. Separate
        // letters of a word would run far beyond that.
        EXPECT_GE(advance, kSize * 8 / 10) << name.toStdString();
        EXPECT_LE(advance, kSize * 12 / 10) << name.toStdString();
    }
}

TEST(MaterialIcon, PixmapIsASquareOfTheIconInItsColour)
{
    const QPixmap pixmap = MaterialIcon::pixmap("dashboard", Qt::red, kSize);
    // Measured in device-independent units, since on a scaled screen the pixmap may hold more
    // pixels than 24 by 24; the ink test below uses the real pixel size for the same reason.
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(kSize, kSize));
    const QImage image = pixmap.toImage();
    const Ink ink = inkOf(image);
    // A glyph fills a good part of its square; nothing drawn, or a strip of letters, does not.
    EXPECT_GT(ink.painted, image.width() * image.height() / 5);
    EXPECT_EQ(ink.solid, QColor(Qt::red).rgba());
    EXPECT_FALSE(MaterialIcon::icon("close", Qt::white, kSize).isNull());
}
