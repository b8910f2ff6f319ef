#pragma once

#include "core/common/observable.h"
#include "core/common/term_theme_colors.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The terminal theme in use, by name. Only names of the catalogue are ever assigned, so the
// current theme always exists.
class CurrentTermTheme
{
public:
    using Callback = std::function<void(const TermThemeColors &theme)>;

    Observable<QString> currentThemeName;

    CurrentTermTheme();

    const TermThemeColors &currentTheme() const;
    // `storedName` is the setting's text, or nothing when the record is missing or not text.
    // A name the catalogue does not know leaves the default in place.
    void initTheme(const std::optional<QString> &storedName);
    // Called after every later change of the name, once the setting term_theme holds the new
    // name (when the settings repository is registered and the setting exists); not for the
    // name held now.
    void bindOnThemeChanged(Callback callback);

private:
    void saveName(const QString &name, std::function<void()> then);

    // Callbacks of a store read that outlives this object find it expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>();
};
