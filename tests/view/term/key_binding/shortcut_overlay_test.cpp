/*
 * Checks the shortcut overlay inside a shown window: its size and lifetime, and the path from a
 * click or key press in a cell to the key bindings in the terminal logic and on to the stored
 * configuration. The fixture starts both services, then shows and activates the window. Edits are
 * settled before the state is read, and cells are looked up again afterwards because the grid is
 * rebuilt.
 */
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/logic_fixture.h"
#include "view/desktop/term/key_binding/key_capture_box.h"
#include "view/desktop/term/key_binding/shortcut_cell.h"
#include "view/desktop/term/key_binding/shortcut_widget.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/shortcut_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class ShortcutOverlayTest : public LogicFixture
{
protected:
    ShortcutOverlayTest()
    {
        configs = &start<ConfigServiceLogic>();
        logic = &start<TermLogic>();
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        window->show();
        window->activateWindow();
        // A fatal ASSERT returns from its function, which a constructor does not allow, hence
        // EXPECT. Without an active window the boxes could not hold the keyboard focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    ~ShortcutOverlayTest() override
    {
        // The window goes first, while the base fixture is still alive; settle() then runs what
        // its removal queued.
        window.reset();
        settle();
    }

    // Reads the saved text back through the service. A missing entry and a failed load both give
    // an empty string, since done() reports success either way.
    QString storedShortcuts()
    {
        QString text;
        EXPECT_TRUE(wait([&](auto done) {
            configs->loadConfig(QStringLiteral("shortcuts"), [&text, done](Result<ConfigServiceLogic::Ptr> item) {
                if (item && item.value())
                    text = item.value()->value.toText();
                done(Status());
            });
        }).ok());
        return text;
    }

    // Looks the cell up anew at each call, as an edit replaces the grid's cells. An index past the
    // end gives null.
    ShortcutCell *cell(ShortcutOverlay &panel, int index) const { return panel.grid()->cells().value(index); }

    ConfigServiceLogic *configs = nullptr;
    TermLogic *logic = nullptr;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(ShortcutOverlayTest, OpensAtSixtyPercentStaysOpenAndClosesOnlyByItsCross)
{
    ShortcutOverlay *panel = ShortcutOverlay::show(window.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->overlayHeight(), 420);
    // In a window of 1000 x 700 the height is 700 * 0.6 = 420 and the top 560 - 420 = 140, with
    // 100 pixels free on both sides of the panel.
    EXPECT_EQ(panel->geometry(), QRect(100, 560 - 420, 800, 420));
    EXPECT_EQ(panel->grid()->cells().size(), 11);

    EXPECT_EQ(ShortcutOverlay::show(window.get()), panel) << "a second opening only refreshes";
    EXPECT_EQ(panel->overlayHeight(), 420);
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_TRUE(panel->isVisible());

    panel->closePanel();
    EXPECT_EQ(panel->overlayHeight(), 0);
    EXPECT_FALSE(panel->isVisible());
    window->resize(1000, 900);
    EXPECT_EQ(ShortcutOverlay::show(window.get()), panel) << "the closed panel is kept for the next opening";
    // 900 * 0.6 = 540: the height is worked out again at this opening.
    EXPECT_EQ(panel->overlayHeight(), 540);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(ShortcutOverlayTest, TogglesAndCapturedKeysAreStoredAtOnce)
{
    ShortcutOverlay *panel = ShortcutOverlay::show(window.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(logic->state.keyBindings.at(1).name, QStringLiteral("copy"));
    cell(*panel, 1)->toggle(QStringLiteral("Shift"))->click();
    settle();
    EXPECT_TRUE(logic->state.keyBindings.at(1).isCtrlEnabled);
    EXPECT_FALSE(logic->state.keyBindings.at(1).isShiftEnabled);

    const int nextTerm = 6;
    ASSERT_EQ(logic->state.keyBindings.at(nextTerm).name, QStringLiteral("next_term"));
    // The box shows the stored name in capitals. The last key has no readable name and is stored
    // as the hexadecimal digits of its Qt key code.
    const struct
    {
        Qt::Key key;
        const char *stored;
        const char *shown;
    } presses[] = {
        {Qt::Key_F5, "F5", "F5"},
        {Qt::Key_Tab, "Tab", "TAB"},
        {Qt::Key_PageDown, "Page Down", "PAGE DOWN"},
        {Qt::Key_LaunchG, "100010E", "100010E"},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.stored);
        // The panel's grid is built anew after each edit; the box keeps the focus.
        KeyCaptureBox *box = cell(*panel, nextTerm)->keyBox();
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        // A bare key press without text, sent straight to the box, so Tab too must be caught there
        // instead of moving the focus.
        QKeyEvent down(QEvent::KeyPress, press.key, Qt::NoModifier);
        QApplication::sendEvent(box, &down);
        settle();
        EXPECT_EQ(logic->state.keyBindings.at(nextTerm).targetKey, QString::fromLatin1(press.stored));
        KeyCaptureBox *rebuilt = cell(*panel, nextTerm)->keyBox();
        EXPECT_EQ(rebuilt->shownText(), QString::fromLatin1(press.shown));
        EXPECT_TRUE(rebuilt->hasFocus());
    }
    const QString json = storedShortcuts();
    EXPECT_EQ(json, QString::fromUtf8(ShortcutModel::listToJson(logic->state.keyBindings.value())));
    // Pins the field order of the stored JSON, with Ctrl still on and Shift off after the click
    // above.
    EXPECT_TRUE(json.contains(QStringLiteral(R"({"name":"copy","description":"复制终端内容","isCtrlEnabled":true,"isShiftEnabled":false,"isAltEnabled":false,"targetKey":"C"})")))
        << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral(R"("name":"next_term","description":"切换到下一个标签","isCtrlEnabled":false,"isShiftEnabled":false,"isAltEnabled":true,"targetKey":"100010E"})")))
        << json.toStdString();
}

TEST_F(ShortcutOverlayTest, ACapturingBoxKeepsTheKeysFromEverythingElse)
{
    // A neighbour in the same window that would receive the letters if Tab moved the focus to it.
    auto *field = new QLineEdit(window.get());
    ShortcutOverlay *panel = ShortcutOverlay::show(window.get());
    KeyCaptureBox *box = cell(*panel, 0)->keyBox();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Tab);
    for (const Qt::Key key : {Qt::Key_L, Qt::Key_S}) {
        // Goes to whichever widget has the focus now, as real typing would. Later keys replace
        // earlier ones: Tab, then L, then S.
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
    }
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(logic->state.keyBindings.at(0).targetKey, QStringLiteral("S"));
}
