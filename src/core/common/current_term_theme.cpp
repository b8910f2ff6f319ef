#include "core/common/current_term_theme.h"

#include "core/common/term_theme.h"

CurrentTermTheme::CurrentTermTheme() : currentThemeName(TermTheme::kDefaultThemeName.toString()) {}

const TermThemeColors &CurrentTermTheme::currentTheme() const
{
    if (const TermThemeColors *theme = TermTheme::getThemeByName(currentThemeName.value()))
        return *theme;
    return *TermTheme::getThemeByName(TermTheme::kFallbackThemeName);
}

void CurrentTermTheme::initTheme(const std::optional<QString> &storedName)
{
    if (!storedName || !TermTheme::getThemeByName(*storedName))
        return;
    currentThemeName.set(*storedName);
}

void CurrentTermTheme::bindOnThemeChanged(Callback callback)
{
    currentThemeName.subscribe([this, callback = std::move(callback)] { callback(currentTheme()); });
}
