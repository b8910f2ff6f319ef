/*
 * Handles a right click on a terminal by pasting at once or by opening a menu, depending on the
 * stored setting. press() fixes the text first and then reads the setting; menu() builds the
 * actions around that text. The menu outlasts the call, so its actions hold their own copies of
 * what they need.
 */
#include "view/desktop/term/widget/term_click_menu.h"

#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/term/term_clipboard.h"
#include "view/desktop/term/widget/term_actions.h"

#include <QMenu>

namespace {

QString styleSheet(const QColor &background)
{
    // Each arg() fills the lowest marker left, so the calls must stay in the order of the markers.
    return QStringLiteral("QMenu { background-color: rgba(%1, %2, %3, %4); border: none; }"
                          "QMenu::item { height: %5px; padding: 0px 24px; }")
        .arg(background.red())
        .arg(background.green())
        .arg(background.blue())
        .arg(TermClickMenu::kBackgroundOpacity)
        .arg(TermClickMenu::kItemHeight);
}

} // namespace

void TermClickMenu::press(QWidget *owner, const std::shared_ptr<TermModel> &session, const QPoint &globalPos,
                          const TermActions &actions)
{
    const TerminalEmulator &term = session->terminal;
    // Without a selection the emulator would return its whole buffer, so the greeting takes its
    // place.
    const QString text = term.selection() ? term.selectedText() : kNoSelection.toString();
    const Result<qint64> choice = Locator::getOrPut<ConfigServiceLogic>().state.values.read(config_key::rightClickFunc);
    // A setting that cannot be read falls through to the menu.
    if (choice && choice.value() == kPasteChoice)
        return TermClipboard::pasteInto(session->terminal);
    menu(owner, session, text, actions)->popup(globalPos);
}

QMenu *TermClickMenu::menu(QWidget *owner, const std::shared_ptr<TermModel> &session, const QString &text,
                           const TermActions &actions)
{
    auto *menu = new QMenu(owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setStyleSheet(styleSheet(owner->palette().color(QPalette::Window)));
    menu->addAction(kCopy.toString(), [text] { TermClipboard::copy(text); });
    // Holding the shared pointer keeps the session alive for as long as the menu exists.
    menu->addAction(kPaste.toString(), [session] { TermClipboard::pasteInto(session->terminal); });
    menu->addAction(kSelectAll.toString(), [session] { TermActions::selectScreen(session->terminal); });
    menu->addAction(kAsk.toString(), [actions, text] { actions.ask(text); });
    return menu;
}
