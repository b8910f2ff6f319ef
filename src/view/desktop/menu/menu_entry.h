#pragma once

#include <span>

// One entry of the side menu: what it shows, when, and what a tap does.
struct MenuEntry
{
    enum class Shown { Always, WhileTermsOpen };
    enum class Tap {
        // Select the entry and show the page of the route "/" + key.
        Open,
        // The same, then close the side menu.
        OpenAndCloseMenu,
        // Show or hide the assistant panel; selection and page stay.
        ToggleAssistant,
    };

    const char *key;
    // Looked up in the translation table.
    const char *text;
    // Ligature name in the Material icon font.
    const char *icon;
    Shown shown;
    Tap tap;
    bool beta;

    // Top to bottom.
    static std::span<const MenuEntry> table();
};
