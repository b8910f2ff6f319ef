/*
 * Operates the colour picker through its swatches, its hue, area and alpha regions and its hex
 * field, and checks that the colour, the text and the picked signal agree. Colours are ARGB values
 * with alpha in the top byte, so 0x80FF0000 is half-transparent red. Setting a colour from code
 * must stay silent, while a user's choice must be reported.
 */
#include "view/common/color_picker.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The spy refers to the picker, so it is declared after it and destroyed before it.
class ColorPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        picker.show();
        hex = picker.findChild<QLineEdit *>();
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use hex
        // unchecked.
        ASSERT_TRUE(hex);
    }

    // Selecting everything first makes the typed text replace the old value; Return is what
    // submits it.
    void type(const QString &text)
    {
        hex->selectAll();
        QTest::keyClicks(hex, text);
        QTest::keyClick(hex, Qt::Key_Return);
    }

    void clickAt(QPoint point) { QTest::mouseClick(&picker, Qt::LeftButton, {}, point); }

    ColorPicker picker;
    QLineEdit *hex = nullptr;
    QSignalSpy picked{&picker, &ColorPicker::colorPicked};
};

TEST_F(ColorPickerTest, StartsAtTheGivenColourWithoutPicking)
{
    EXPECT_EQ(picker.color(), 0xFF2196F3u);
    EXPECT_EQ(hex->text(), QStringLiteral("FF2196F3"));

    picker.setColor(0x80FF0000);
    EXPECT_EQ(picker.color(), 0x80FF0000u);
    EXPECT_EQ(hex->text(), QStringLiteral("80FF0000"));
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(ColorPickerTest, ClickedSwatchIsPicked)
{
    // The first, the seventh and the last swatch, so both ends of the array are covered.
    for (int i : {0, 6, int(ColorPicker::kSwatches.size()) - 1}) {
        clickAt(picker.swatchRect(i).center());
        ASSERT_FALSE(picked.isEmpty());
        EXPECT_EQ(picked.takeLast().at(0).value<QRgb>(), ColorPicker::kSwatches[i]);
        EXPECT_EQ(picker.color(), ColorPicker::kSwatches[i]);
    }
}

TEST_F(ColorPickerTest, HueValueAndAlphaFollowTheMouse)
{
    // The start of the hue strip is red, and the top right corner of the area is full saturation
    // and value, which together give pure red. The offset of 4 moves the click down from the
    // strip's edge.
    clickAt(picker.regionRect(ColorPicker::Region::Hue).topLeft() + QPoint(0, 4));
    clickAt(picker.regionRect(ColorPicker::Region::Area).topRight());
    EXPECT_EQ(picker.color(), 0xFFFF0000u);
    EXPECT_EQ(hex->text(), QStringLiteral("FFFF0000"));

    // The bottom edge has value zero, so the result is black whatever the hue; alpha is still FF
    // until the next click.
    clickAt(picker.regionRect(ColorPicker::Region::Area).bottomLeft());
    EXPECT_EQ(picker.color(), 0xFF000000u);

    clickAt(picker.regionRect(ColorPicker::Region::Alpha).topLeft() + QPoint(0, 4));
    EXPECT_EQ(qAlpha(picker.color()), 0);
    EXPECT_EQ(picked.takeLast().at(0).value<QRgb>(), picker.color());
}

TEST_F(ColorPickerTest, TypedHexIsPickedAndAnythingElseRefused)
{
    // Eight digits carry their own alpha, six get FF (00ff00 becomes 0xFF00FF00), and a leading #
    // is allowed. An empty optional marks input that must be refused.
    const struct
    {
        const char *typed;
        std::optional<QRgb> picked;
    } cases[] = {
        {"FFFF0000", 0xFFFF0000},
        {"#80112233", 0x80112233},
        {"00ff00", 0xFF00FF00},
        {"F00", std::nullopt},
        {"zz12", std::nullopt},
        {"12345", std::nullopt},
        {"GG00FF00", std::nullopt},
    };
    for (const auto &c : cases) {
        const QRgb before = picker.color();
        picked.clear();
        type(QString::fromLatin1(c.typed));
        // Refused input keeps the previous colour: F00 follows 00ff00, so the colour stays
        // 0xFF00FF00, nothing is signalled and the field shows that colour again.
        EXPECT_EQ(picker.color(), c.picked.value_or(before)) << c.typed;
        EXPECT_EQ(picked.count(), c.picked ? 1 : 0) << c.typed;
        EXPECT_EQ(hex->text(), ColorPicker::hexText(picker.color())) << c.typed;
    }
}

} // namespace
