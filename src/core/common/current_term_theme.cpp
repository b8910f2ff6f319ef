/*
 * Keeps the chosen theme name and turns it into colours on demand. A change of the observable name
 * passes through saveName, which stores it if needed, and only then reaches the bound callback.
 */
#include "core/common/current_term_theme.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/term_theme.h"
#include "core/logic/config/config_key.h"
#include "core/logic/config/config_service_logic.h"

CurrentTermTheme::CurrentTermTheme() : currentThemeName(TermTheme::kDefaultThemeName.toString()) {}

const TermThemeColors &CurrentTermTheme::currentTheme() const
{
    // The fallback is dereferenced unchecked, so the catalogue must contain kFallbackThemeName.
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
    currentThemeName.subscribe([this, callback = std::move(callback)] {
        // The save may finish after this object is gone, so the weak pointer is tested before
        // `this` is used. The theme is looked up at that moment, so the callback gets the latest
        // name's colours.
        saveName(currentThemeName.value(), [this, alive = std::weak_ptr<int>(m_alive), callback] {
            if (!alive.expired())
                callback(currentTheme());
        });
    });
}

// The name is stored before anyone hears of it, so a restart right after a pick shows the
// picked theme from its first frame.
void CurrentTermTheme::saveName(const QString &name, std::function<void()> then)
{
    ConfigServiceLogic *configs = Locator::find<ConfigServiceLogic>();
    if (!configs)
        return then();
    const Result<QString> stored = configs->state.values.read(config_key::termTheme);
    if (stored && stored.value() == name)
        return then();
    configs->set(config_key::termTheme, name, [then = std::move(then)](Status saved) {
        if (!saved)
            ErrorHook::report(saved.error());
        // Runs after a failed save too, so the picked theme still applies for this session.
        then();
    });
}
