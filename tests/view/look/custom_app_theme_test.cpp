/*
 * Measures whether the light and dark themes are readable by drawing real widgets and reading
 * their pixels. The helpers turn two colours into a contrast ratio and a widget row into its
 * background and strongest contrast; the tests apply a theme to the whole application, grab a
 * popup and judge its rows. Palette and style sheet are global, so the fixture clears them after
 * each test. Scheme colours are compared directly, without drawing.
 */
#include "view/look/custom_app_theme.h"

#include "view/common/theme_colors_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright it looks. The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor &color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The order of the colours does not matter. White and black give 1.05 / 0.05 = 21, and two equal
// colours give 1.
double contrast(const QColor &a, const QColor &b)
{
    const double light = std::max(luminance(a), luminance(b));
    const double dark = std::min(luminance(a), luminance(b));
    return (light + 0.05) / (dark + 0.05);
}

// The background of a row, read at its right end where no text reaches, and how far its most
// distinct pixel (the text) stands out from it.
struct RowLook
{
    QColor background;
    double textContrast = 0;
};

// Scans the left half of the row, where the text begins, and keeps the highest contrast. The
// maximum is taken because glyph edges blend into the background and would drag an average down.
RowLook lookOf(const QImage &image, const QRect &row)
{
    RowLook look{image.pixelColor(row.right() - 2, row.center().y()), 0};
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + row.width() / 2; ++x)
            look.textContrast = std::max(look.textContrast, contrast(look.background, image.pixelColor(x, y)));
    return look;
}

class CustomAppThemeTest : public ::testing::Test
{
protected:
    // Both settings belong to the application and would otherwise colour the tests that run later
    // in the same process.
    ~CustomAppThemeTest() override
    {
        qApp->setStyleSheet({});
        QApplication::setPalette(QPalette());
    }

    static void use(bool dark)
    {
        QApplication::setPalette(dark ? CustomAppTheme::darkTheme() : CustomAppTheme::lightTheme());
        qApp->setStyleSheet(dark ? CustomAppTheme::darkStyleSheet() : CustomAppTheme::lightStyleSheet());
    }

    ThemeColorsFixture theme;
};

} // namespace

TEST_F(CustomAppThemeTest, SchemesCarryTheErrorAndBackgroundColours)
{
    struct Case
    {
        const char *name;
        std::function<CustomAppTheme::Scheme()> scheme;
        QRgb error, onError, background, onBackground, onPrimary;
    };
    const Case cases[] = {
        {"light", &CustomAppTheme::lightScheme, 0xFFB00020, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF},
        {"dark", &CustomAppTheme::darkScheme, 0xFFCF6679, 0xFF000000, 0xFF121212, 0xFFFFFFFF, 0xFF000000},
    };
    // With 40 per cent set, the expected surface alpha is 255 × 0.6 = 153: the percentage is taken
    // away from full opacity.
    theme.colors.updateBackgroundOpacityPercent(40);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CustomAppTheme::Scheme scheme = c.scheme();
        EXPECT_EQ(scheme.error, c.error);
        EXPECT_EQ(scheme.onError, c.onError);
        EXPECT_EQ(scheme.background, c.background);
        EXPECT_EQ(scheme.onBackground, c.onBackground);
        EXPECT_EQ(scheme.onPrimary, c.onPrimary);
        // The surface is the page background with the window's transparency; the scheme background stays opaque.
        EXPECT_EQ(qAlpha(scheme.surface), 153);
    }
}

TEST_F(CustomAppThemeTest, DropDownListsAndMenusAreReadableInBothThemes)
{
    // A see-through page must not make the popups, windows of their own, see-through.
    theme.colors.updateBackgroundOpacityPercent(80);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        use(dark);
        QComboBox box;
        box.addItems({QStringLiteral("默认分组"), QStringLiteral("Production servers"), QStringLiteral("测试")});
        box.resize(240, 40);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QAbstractItemView *view = box.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        // visualRect() gives viewport coordinates, so the viewport is grabbed and not the popup
        // window around it.
        const QImage list = view->viewport()->grab().toImage();
        // A combo box makes the first item added its current one, so row 0 is drawn as selected
        // and row 1 as plain.
        for (int row : {0, 1}) {
            SCOPED_TRACE(row == 0 ? "current entry" : "other entry");
            const RowLook look = lookOf(list, view->visualRect(view->model()->index(row, 0)));
            EXPECT_EQ(look.background.alpha(), 255);
            // 4.5 is the WCAG AA minimum for text of normal size.
            EXPECT_GE(look.textContrast, 4.5) << look.background.name().toStdString();
        }
        box.hidePopup();

        QMenu menu;
        menu.addAction(QStringLiteral("关闭"));
        QAction *hovered = menu.addAction(QStringLiteral("复制为新标签"));
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        // Highlights the second action without a pointer, so the loop below sees one plain entry
        // and one active one.
        menu.setActiveAction(hovered);
        const QImage entries = menu.grab().toImage();
        for (QAction *action : menu.actions()) {
            SCOPED_TRACE(action->text().toStdString());
            // Two pixels are cut off above and below, since anything drawn along the row's edge
            // would be taken for text by the scan.
            const RowLook look = lookOf(entries, menu.actionGeometry(action).adjusted(0, 2, 0, -2));
            EXPECT_EQ(look.background.alpha(), 255);
            EXPECT_GE(look.textContrast, 4.5) << look.background.name().toStdString();
        }
        menu.close();
    }
}
