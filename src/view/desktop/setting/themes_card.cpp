/*
 * Fills a card with a tile for each terminal theme and keeps the marked tile in step with
 * CurrentTermTheme. A click just sets the theme name there; the resulting change signal runs
 * markCurrent(), so a change made elsewhere marks the tiles in the same way.
 */
#include "view/desktop/setting/themes_card.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/term_theme.h"
#include "view/desktop/setting/flow_row.h"
#include "view/desktop/setting/theme_tile.h"

#include <QVBoxLayout>

ThemesCard::ThemesCard(QWidget *parent) : TitledCard(tr(kTitle), parent)
{
    CurrentTermTheme &termTheme = Locator::getOrPut<CurrentTermTheme>();
    auto *row = new FlowRow(kSpacing);
    for (const TermTheme::Entry &theme : TermTheme::getAllThemes()) {
        auto *tile = new ThemeTile(theme.name.toString(), theme.colors);
        connect(tile, &ThemeTile::picked, this, [&termTheme](const QString &name) { termTheme.currentThemeName.set(name); });
        row->addItem(tile);
        m_tiles.append(tile);
    }
    content()->addWidget(row);
    connect(&termTheme.currentThemeName, &ObservableBase::changed, this, &ThemesCard::markCurrent);
    // The signal reports later changes, so the theme already in use is marked here.
    markCurrent();
}

void ThemesCard::markCurrent()
{
    const QString current = Locator::get<CurrentTermTheme>().currentThemeName.value();
    for (ThemeTile *tile : m_tiles)
        tile->setCurrent(tile->name() == current);
}
