/*
 * Feeds hand-made key events to the terminal widget's key handler and checks two things: whether
 * the key was consumed, and what it did to the sessions, selection, clipboard, AI panel or font
 * size. The binding test uses a live shell, because a paste has to be echoed by it; the others use
 * idle sessions put straight into the pane. Settings go through the real store, so a font step is
 * checked in the state, in the view and in what was saved.
 */
#include "term_widget_fixture.h"

#include "core/term/terminal_emulator.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/widget/term_font_setting.h"
#include "view/desktop/term/widget/term_key_handler.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Qt's codes for printable ASCII keys equal the character codes, with letters in upper case. Key_C
// therefore gives "c" alone or with Ctrl, and "C" with Ctrl+Shift. Return and Tab lie far above
// the range and give no text.
QString typedText(int key, Qt::KeyboardModifiers modifiers)
{
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde)
        return {};
    const QString text{QChar(key)};
    return modifiers & Qt::ShiftModifier ? text : text.toLower();
}

} // namespace

class TermKeyHandlerTest : public TermWidgetFixture
{
protected:
    // The handler's answer to one key event; an action it starts has run when this returns.
    bool press(int key, Qt::KeyboardModifiers modifiers, QEvent::Type type = QEvent::KeyPress)
    {
        QKeyEvent event(type, key, modifiers, typedText(key, modifiers));
        // Calling the handler directly gives the test its return value, which an event sent
        // through the window would not.
        const bool consumed = widget->handleKeyEvent(&event);
        settle();
        return consumed;
    }

    AiState &ai() { return Locator::getOrPut<AiLogic>().state(); }
    // Counts the user's questions only, since the message list holds other messages as well.
    QStringList asked()
    {
        QStringList questions;
        for (const AiMessage &message : ai().messages.value())
            if (message.isUser())
                questions.append(message.message);
        return questions;
    }
};

// The cases run in order on one session and build on each other. Select all leaves the selection
// that the AI case asks about, and copy_term opens the second session that next, previous and
// close_term need. A case moved or added in between changes what the later ones start from.
TEST_F(TermKeyHandlerTest, BindingsActAfterTheKeyAndOtherKeysPassOn)
{
    std::shared_ptr<TermModel> first = openLive();
    ASSERT_TRUE(runs(QStringLiteral("seq 1 100"), QStringLiteral("\n100\n")));
    // A binding whose name matches no action. SetUp has already waited for the loaded bindings, so
    // this one is added to the full list.
    ShortcutModel unnamed;
    unnamed.name = QStringLiteral("no_such_action");
    unnamed.isCtrlEnabled = true;
    unnamed.targetKey = QStringLiteral("K");
    state().keyBindings.append(unnamed);
    TerminalEmulator &term = first->terminal;
    const auto mainIds = [&] { return state().mainTerms.ids(); };

    // Stays unevaluated on the screen, as no Enter follows the paste; the literal text is what
    // must show.
    const QString pasted = QStringLiteral("echo pasted$((2+3))");
    const auto none = [] {};

    struct Case
    {
        const char *name;
        std::function<void()> before;
        int key;
        Qt::KeyboardModifiers modifiers;
        QEvent::Type type;
        bool consumed;
        std::function<bool()> effect;
    };
    const Case cases[] = {
        {"copy without a selection takes the whole buffer", none, Qt::Key_C, kCtrlShift, QEvent::KeyPress, true,
         [&] {
             // The prompt may come after the copy, so the buffer may have grown since.
             return clipboard().contains(QStringLiteral("\n1\n")) && term.bufferText().startsWith(clipboard().trimmed());
         }},
        {"a key release does nothing", none, Qt::Key_A, kCtrlShift, QEvent::KeyRelease, false,
         [&] { return !term.selection(); }},
        {"select all takes the screen only", none, Qt::Key_A, kCtrlShift, QEvent::KeyPress, true,
         [&] {
             // The end column is one past the last cell. With 24 rows on screen and 100 in the
             // buffer, the selection runs from row 76, column 0, to the end of row 99.
             return term.selection() == TermSelectionRange{{term.screenTop(), 0}, {term.totalRows() - 1, term.cols()}};
         }},
        {"ai with a selection asks about it", none, Qt::Key_R, Qt::ControlModifier, QEvent::KeyPress, true,
         [&] { return ai().visible.value() && asked() == QStringList{term.selectedText()}; }},
        {"ctrl+c is no binding", none, Qt::Key_C, Qt::ControlModifier, QEvent::KeyPress, false,
         [&] { return asked().size() == 1; }},
        {"ai without a selection hides the panel", [&] { term.clearSelection(); }, Qt::Key_R, Qt::ControlModifier,
         QEvent::KeyPress, true, [&] { return !ai().visible.value(); }},
        {"ai without a selection shows it again", none, Qt::Key_R, Qt::ControlModifier, QEvent::KeyPress, true,
         [&] { return ai().visible.value() && asked().size() == 1; }},
        {"a binding without an action only consumes", none, Qt::Key_K, Qt::ControlModifier, QEvent::KeyPress, true,
         [&] { return mainIds().size() == 1 && ai().visible.value(); }},
        {"paste sends the clipboard", [&] { setClipboard(pasted); }, Qt::Key_V, kCtrlShift, QEvent::KeyPress, true,
         [&] { return shows(pasted); }},
        {"copy_term opens a second session", none, Qt::Key_N, Qt::ControlModifier, QEvent::KeyPress, true,
         [&] { return mainIds().size() == 2 && state().activeMainKey.value() == mainIds().last(); }},
        {"next after the last is the first", none, Qt::Key_Tab, Qt::AltModifier, QEvent::KeyPress, true,
         [&] { return state().activeMainKey.value() == first->id; }},
        {"previous before the first is the last", none, Qt::Key_Q, Qt::AltModifier, QEvent::KeyPress, true,
         [&] { return state().activeMainKey.value() == mainIds().last(); }},
        {"close_term closes the active session", none, Qt::Key_W, Qt::ControlModifier, QEvent::KeyPress, true,
         [&] { return mainIds() == QStringList{first->id}; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(press(c.key, c.modifiers, c.type), c.consumed);
        // Polled, because some effects come back from the server, such as the echo of the pasted
        // text.
        EXPECT_TRUE(waitFor(c.effect));
    }
}

// Each case stores its own starting value, so none depends on the one before. A step changes the
// size by one and saves a number with a fraction type, whatever was stored: the text "20" becomes
// 21.0.
TEST_F(TermKeyHandlerTest, FontStepsStartFromTheStoredSize)
{
    struct Case
    {
        const char *name;
        StoreValue stored;
        QList<int> keys;
        double size;
        std::optional<StoreValue> storedAfter;
    };
    const Case cases[] = {
        {"up twice from 16", qint64(16), {Qt::Key_Equal, Qt::Key_Equal}, 18, 18.0},
        {"then down once", 18.0, {Qt::Key_Minus}, 17, 17.0},
        {"text that holds a number", QStringLiteral("20"), {Qt::Key_Equal}, 21, 21.0},
        {"never below the smallest size", 6.0, {Qt::Key_Minus}, TermState::kMinFontSize, TermState::kMinFontSize},
    };
    putIdle(host);
    showWidget();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        storeSetting(TermFontSetting::kName, QStringLiteral("number"), c.stored);
        for (int key : c.keys)
            EXPECT_TRUE(press(key, Qt::ControlModifier));
        EXPECT_EQ(state().fontSize.value(), c.size);
        EXPECT_EQ(view().textStyle().size, c.size);
        EXPECT_EQ(storedSetting(TermFontSetting::kName), c.storedAfter);
    }

    // Text that is no number still consumes the key, but the step reports an error and leaves the
    // stored text alone.
    storeSetting(TermFontSetting::kName, QStringLiteral("number"), QStringLiteral("big"));
    EXPECT_TRUE(press(Qt::Key_Equal, Qt::ControlModifier));
    EXPECT_EQ(state().fontSize.value(), TermState::kMinFontSize);
    EXPECT_EQ(storedSetting(TermFontSetting::kName), StoreValue(QStringLiteral("big")));
    EXPECT_EQ(hookErrors, QStringList{TermFontSetting::kNotANumber});
    hookErrors.clear();
}

TEST_F(TermKeyHandlerTest, LoadConfigTakesTheStoredSizeIntoTheView)
{
    // Stored before the view exists, so the view has to pick the size up while it is set up, with
    // no key pressed.
    storeSetting(TermFontSetting::kName, QStringLiteral("number"), qint64(18));
    putIdle(host);
    showWidget();
    EXPECT_EQ(state().fontSize.value(), 18);
    EXPECT_EQ(view().textStyle().size, 18);
}

TEST_F(TermKeyHandlerTest, OnlyTheMainEnterReconnectsALostSession)
{
    std::shared_ptr<TermModel> model = putIdle(host);
    showWidget();
    model->markFailed();

    EXPECT_FALSE(press(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(model->status.value(), TermStatus::Disconnected);
    // Return starts the reconnect and is still not consumed. The check only asks that the status
    // has left Disconnected, not that the connection is complete.
    EXPECT_FALSE(press(Qt::Key_Return, {}));
    EXPECT_NE(model->status.value(), TermStatus::Disconnected);
}

TEST_F(TermKeyHandlerTest, SerialSessionsPassEveryKey)
{
    // A copy, so changing the type leaves the fixture's own host as it was.
    auto serial = std::make_shared<HostModel>(*host);
    serial->hostType = HostModel::kSerialHost;
    std::shared_ptr<TermModel> model = putIdle(serial);
    showWidget();
    model->markFailed();
    // Gives copy and select all something to act on; otherwise an empty clipboard would prove
    // nothing.
    model->terminal.writeText(u"serial output");

    for (int key : {int(Qt::Key_C), int(Qt::Key_A), int(Qt::Key_N)})
        EXPECT_FALSE(press(key, kCtrlShift));
    EXPECT_FALSE(press(Qt::Key_Return, {}));
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_FALSE(model->terminal.selection());
    EXPECT_EQ(model->status.value(), TermStatus::Disconnected);
}

