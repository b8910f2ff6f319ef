#include "view/common/ui_font.h"

#include <QApplication>

namespace {
// Latin faces for glyphs the CJK face lacks; the terminal carries the same fallbacks.
const QStringList kFallbacks{QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

QFont UiFont::font(const QString &picked)
{
    QFont font = QApplication::font();
    QStringList families{QString(kFamily)};
    if (!picked.trimmed().isEmpty() && picked != kDefaultSetting)
        families.prepend(picked.trimmed());
    font.setFamilies(families + kFallbacks);
    return font;
}

void UiFont::install(const QString &picked)
{
    QApplication::setFont(font(picked));
}
