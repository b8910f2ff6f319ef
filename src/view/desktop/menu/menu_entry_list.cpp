/*
 * Builds a button for each table entry and links them to the shared menu, index, assistant and
 * terminal-count objects. Pointer and click reports go to those objects first; the buttons change
 * when the observable state does, through refreshLooks() and refreshShown(). No button therefore
 * keeps a selection of its own.
 */
#include "view/desktop/menu/menu_entry_list.h"

#include "core/common/locator.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_entry.h"
#include "view/desktop/menu/menu_entry_button.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/menu/open_term_count.h"

#include <QVBoxLayout>

namespace {
constexpr int kSpacing = 4;
}

MenuEntryList::MenuEntryList(QWidget *parent)
    : QWidget(parent)
    , m_menu(Locator::getOrPut<MenuLogic>())
    , m_index(Locator::getOrPut<IndexLogic>())
    , m_ai(Locator::getOrPut<AiLogic>())
    , m_terms(Locator::getOrPut<OpenTermCount>())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    for (const MenuEntry &entry : MenuEntry::table()) {
        auto *button = new MenuEntryButton(entry, this);
        // Capturing the entry by reference is fine because it refers into the static table, not to
        // a loop copy.
        connect(button, &QAbstractButton::clicked, this, [this, &entry] { tap(entry); });
        connect(button, &MenuEntryButton::pointerInside, this, [this, &entry](bool inside) {
            m_menu.setHover(inside ? std::optional(QString::fromLatin1(entry.key)) : std::nullopt);
        });
        column->addWidget(button);
        m_buttons.push_back(button);
    }
    column->addStretch(1);
    // A menu taken out under the pointer heard no leave: a new one starts with none hovered.
    m_menu.setHover(std::nullopt);
    MenuState &state = m_menu.state();
    connect(&state.selectedKey, &ObservableBase::changed, this, &MenuEntryList::refreshLooks);
    connect(&state.hoverKey, &ObservableBase::changed, this, &MenuEntryList::refreshLooks);
    connect(&m_terms.count, &ObservableBase::changed, this, &MenuEntryList::refreshShown);
    // The buttons are not visible yet, so setLooks() applies the first background directly,
    // without a fade.
    refreshLooks();
    refreshShown();
}

// Opening comes before closing the menu, which is done by setting its width to 0. The assistant
// case leaves early and touches neither selection nor route.
void MenuEntryList::tap(const MenuEntry &entry)
{
    switch (entry.tap) {
    case MenuEntry::Tap::ToggleAssistant:
        return m_ai.toggleVisible();
    case MenuEntry::Tap::OpenAndCloseMenu:
        open(entry);
        return m_index.state().menuWidth.set(0);
    case MenuEntry::Tap::Open:
        return open(entry);
    }
}

void MenuEntryList::open(const MenuEntry &entry)
{
    const QString key = QString::fromLatin1(entry.key);
    m_menu.selectMenu(key);
    // The key doubles as the route: "note" leads to "/note".
    m_index.navigate(QLatin1Char('/') + key);
}

// Passes over all buttons, as a change affects two of them: the one that loses the look and the
// one that gains it. With no key hovered, no comparison matches.
void MenuEntryList::refreshLooks()
{
    const MenuState &state = m_menu.state();
    for (MenuEntryButton *button : m_buttons) {
        const QLatin1StringView key(button->entry().key);
        button->setLooks(state.selectedKey.value() == key, state.hoverKey.value() == key);
    }
}

// Touches only entries tied to open terminals: they appear when the count goes from 0 to 1 and
// vanish when it is back at 0. Hiding one under the pointer also clears the hover key, through the
// button's hideEvent().
void MenuEntryList::refreshShown()
{
    const bool termsOpen = m_terms.count.value() > 0;
    for (MenuEntryButton *button : m_buttons) {
        if (button->entry().shown == MenuEntry::Shown::WhileTermsOpen)
            button->setVisible(termsOpen);
    }
}
