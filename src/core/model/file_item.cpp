/*
 * Gives a listing entry its colour and icon from the type word. Both methods search one table
 * through lookOf and differ only in their fallback: an unknown word has no colour but still gets
 * the "file" icon.
 */
#include "core/model/file_item.h"

#include <array>

namespace {

struct TypeLook
{
    const char *type;
    const char *color;
    const char *icon;
};

constexpr std::array kLooks{
    TypeLook{"folder", "#2196F3", "folder"},       TypeLook{"word", "#448AFF", "document"},
    TypeLook{"excel", "#4CAF50", "grid"},          TypeLook{"powerpoint", "#FF9800", "slides"},
    TypeLook{"pdf", "#F44336", "pdf"},             TypeLook{"image", "#9C27B0", "picture"},
    TypeLook{"video", "#009688", "film"},          TypeLook{"audio", "#FFC107", "music"},
    TypeLook{"zip", "#795548", "zipped_folder"},   TypeLook{"code", "#00BCD4", "code"},
    TypeLook{"system", "#9E9E9E", "chip"},
};

// Returns a pointer into the constant table, or null for an unknown word. The word is lowered
// first because the table is in lower case, so "PDF" finds "pdf".
const TypeLook *lookOf(const QString &type)
{
    const QString word = type.toLower();
    for (const TypeLook &look : kLooks)
        if (word == QLatin1String(look.type))
            return &look;
    return nullptr;
}

} // namespace

QString FileItem::color() const
{
    const TypeLook *look = lookOf(type);
    return look ? QString::fromLatin1(look->color) : QString();
}

QString FileItem::icon() const
{
    const TypeLook *look = lookOf(type);
    return look ? QString::fromLatin1(look->icon) : QStringLiteral("file");
}
