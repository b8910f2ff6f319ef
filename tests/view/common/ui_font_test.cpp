#include "view/common/ui_font.h"

#include <QApplication>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(UiFont, InstallsTheCjkFaceAsApplicationFont)
{
    const QFont previous = QApplication::font();
    UiFont::install();
    EXPECT_EQ(QApplication::font().families().value(0), QString(UiFont::kFamily));
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QString(UiFont::kFamily));
    EXPECT_EQ(QApplication::font().pointSizeF(), previous.pointSizeF());
    QApplication::setFont(previous);
}
