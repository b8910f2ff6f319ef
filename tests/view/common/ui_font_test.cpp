/*
 * Covers both ways a font is chosen: install(), which sets the application font, and font(), which
 * turns a setting into a list of families with the CJK face kept as fallback.
 */
#include "view/common/ui_font.h"

#include <QApplication>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(UiFont, InstallsTheCjkFaceAsApplicationFont)
{
    const QFont previous = QApplication::font();
    UiFont::install();
    EXPECT_EQ(QApplication::font().families().value(0), QString(UiFont::kFamily));
    // QFontInfo tells the face really found; the check above only sees the one asked for.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QString(UiFont::kFamily));
    EXPECT_EQ(QApplication::font().pointSizeF(), previous.pointSizeF());
    // The application font is process-wide, so later tests need the old one back.
    QApplication::setFont(previous);
}

TEST(UiFont, APickedFamilyComesFirstAndTheDefaultSettingMeansOurs)
{
    const struct
    {
        const char *setting;
        QString first;
    } cases[] = {{"DejaVu Serif", QStringLiteral("DejaVu Serif")},
                 {" DejaVu Serif ", QStringLiteral("DejaVu Serif")},
                 {"默认", QString(UiFont::kFamily)},
                 {"", QString(UiFont::kFamily)}};
    for (const auto &c : cases) {
        const QStringList families = UiFont::font(QString::fromUtf8(c.setting)).families();
        EXPECT_EQ(families.value(0), c.first) << c.setting;
        // Chinese texts still find their face behind a Latin one.
        EXPECT_TRUE(families.contains(QString(UiFont::kFamily))) << c.setting;
    }
}
