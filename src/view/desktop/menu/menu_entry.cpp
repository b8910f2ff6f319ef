/*
 * Holds the side menu's entries as one constant table and hands it out as a span, so callers can
 * keep references to single entries for the life of the program.
 */
#include "view/desktop/menu/menu_entry.h"

#include "view/desktop/menu/menu_state.h"

namespace {
using Shown = MenuEntry::Shown;
using Tap = MenuEntry::Tap;

// The order here is the order on screen. A key both identifies the entry and, after a "/", forms
// its route, so it must be unique.
const MenuEntry kEntries[] = {
    {MenuState::kHostsKey, "主机列表", "dashboard", Shown::Always, Tap::Open, false},
    {"term", "终端", "terminal", Shown::WhileTermsOpen, Tap::OpenAndCloseMenu, false},
    {"ai", "AI助手", "blur_on", Shown::Always, Tap::ToggleAssistant, false},
    {"note", "笔记", "edit_note", Shown::Always, Tap::Open, true},
    {"command_market", "命令市场", "lightbulb", Shown::Always, Tap::Open, false},
    {"setting", "设置", "settings", Shown::Always, Tap::Open, false},
};
} // namespace

std::span<const MenuEntry> MenuEntry::table()
{
    return kEntries;
}
