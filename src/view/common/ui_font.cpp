#include "view/common/ui_font.h"

#include <QApplication>

namespace {
// Latin faces for glyphs the CJK face lacks; the terminal carries the same fallbacks.
const QStringList kFallbacks{QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

QFont UiFont::font()
{
    QFont font = QApplication::font();
    font.setFamilies(QStringList{QString(kFamily)} + kFallbacks);
    return font;
}

void UiFont::install()
{
    QApplication::setFont(font());
}
