/*
 * Checks that the keyboard goes back to the widget the user was working in once a dialog, sheet,
 * overlay or side panel closes. A table of cases opens and closes each layer over the real home
 * page, and one shared loop sets the focus beforehand and types afterwards. The loop types into
 * whatever widget has the focus, as a real keyboard would, so a stray focus shows up as text in
 * the wrong place. A second test covers the menu search field, which must not gain the focus
 * through Tab.
 */
#include "view/common/focus_return.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "view/desktop/home/app_globals.h"

#include "view/common/full_screen_overlay_widget.h"
#include "view/common/overlay_service.h"
#include "view/desktop/home/home_page.h"
#include "view/desktop/home/quit_dialog.h"
#include "view/desktop/hosts/page/host_delete_dialog.h"
#include "view/desktop/hosts/page/search_bar.h"
#include "view/desktop/menu/menu_search_field.h"
#include "view/desktop/notes/note_bottom_sheet.h"
#include "view/desktop/sync/sync_password_dialog.h"
#include "view/desktop/sync/sync_password_field.h"
#include "view/desktop/term/widget/shortcut_overlay.h"
#include "view/home/home_page_fixture.h"
#include "view/look/icon_button.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/ai/ai_page.h"
#include "view/desktop/home/ai_panel_frame.h"
#include "view/desktop/term/page/term_page.h"
#include "view/desktop/term/page/tool_panel.h"
#include "view/desktop/term/sftp/sftp_widget.h"
#include "view/desktop/term/term_logic.h"
#include "view/terminal/terminal_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using home_page_test::HomePageFixture;

class FocusReturnTest : public HomePageFixture
{
protected:
    // The theme controller is registered and the focus handling installed before the page opens.
    // The window must then be active, since QApplication::focusWidget() is null while no window of
    // the application is.
    FocusReturnTest()
    {
        // The sheets take their colours from it, as at start-up.
        AppGlobals &globals = AppGlobals::shared();
        Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(), globals.mainThemeModel,
                                                globals.backGroundOpa);
        FocusReturn::install();
        openPage();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Tells the line edits of the window apart by their placeholder, so callers must pass the hint
    // as translated; null when none matches.
    QLineEdit *fieldWithHint(const QString &hint) const
    {
        for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
            if (field->placeholderText() == hint)
                return field;
        }
        return nullptr;
    }

    // Clicks near the layer's top left corner, away from the card or sheet it holds.
    static void clickBeside(QWidget *layer) { QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2)); }

    // Past the glide of a panel in or out.
    static void glide() { QTest::qWait(AiPanelFrame::kAnimationMs + 100); }
};

// One row of the table. An empty working function converts to false, which is how the loop knows
// to fall back on the host search.
struct LayerCase
{
    const char *what;
    // Opens the layer over the window, works in it as a user would and closes it.
    std::function<void(QWidget *window, HomePage *page)> openAndClose;
    // Where the user works before the layer opens; the host list's search field when not given.
    std::function<QWidget *()> working = {};
};

TEST_F(FocusReturnTest, KeysTypedAfterALayerClosesReachTheWidgetThatHadTheFocus)
{
    // The hint is looked up in the same translation context as the search bar, so the field is
    // found in any language.
    QLineEdit *hostSearch = fieldWithHint(QCoreApplication::translate("SearchBar", SearchBar::kSearchHint));
    QLineEdit *menuSearch = window->findChild<MenuSearchField *>()->edit();
    ASSERT_TRUE(hostSearch && menuSearch);

    const LayerCase cases[] = {
        {"key-binding editor",
         [](QWidget *window, HomePage *) {
             ShortcutOverlay *editor = ShortcutOverlay::show(window);
             ASSERT_NE(editor, nullptr);
             QTest::mouseClick(editor->findChild<IconButton *>(), Qt::LeftButton);
         }},
        {"quit question",
         [](QWidget *window, HomePage *page) {
             // Closing the window only brings up the question here; cancelling it keeps the window
             // alive for the cases that follow.
             window->close();
             QTest::mouseClick(page->quitDialog()->cancelButton(), Qt::LeftButton);
         }},
        {"backup password, cancelled after typing",
         [](QWidget *window, HomePage *) {
             auto *dialog = new SyncPasswordDialog(window);
             dialog->start();
             // Clicking and typing move the focus into the dialog, so closing it has to give back
             // a focus that was really taken.
             QTest::mouseClick(dialog->passwordField(), Qt::LeftButton);
             QTest::keyClicks(dialog->passwordField(), QStringLiteral("secret1"));
             dialog->reject();
         }},
        {"host delete question, button clicked",
         [](QWidget *window, HomePage *) {
             HostDeleteDialog *dialog = HostDeleteDialog::ask(QStringLiteral("h1"), window);
             // Takes the first button that is not the default one; the return leaves the loop at
             // once, so the dialog gets a single click.
             for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                 if (!button->isDefault())
                     return QTest::mouseClick(button, Qt::LeftButton);
             }
         }},
        {"overlay card, closed beside it",
         [](QWidget *window, HomePage *) {
             FullScreenOverlayWidget *layer = OverlayService::showOverlay(window, new QLabel(QStringLiteral("x")));
             // Lets the new layer handle its pending events, such as layout, before the click is
             // aimed at it.
             QCoreApplication::processEvents();
             clickBeside(layer);
         }},
        {"note sheet, closed beside it",
         [](QWidget *window, HomePage *) {
             NoteBottomSheet *sheet = NoteBottomSheet::show(window, {{QStringLiteral("a"), QStringLiteral("edit"), [] {}}});
             QCoreApplication::processEvents();
             clickBeside(sheet);
         }},
        {"assistant panel, typed in and closed by its button",
         [](QWidget *, HomePage *page) {
             Locator::get<AiLogic>().toggleVisible();
             // The panel slides in, so its input is clicked only after the animation has had time
             // to end.
             glide();
             QLineEdit *input = page->aiPanel()->findChild<AiPage *>()->input();
             QTest::mouseClick(input, Qt::LeftButton);
             QTest::keyClicks(input, QStringLiteral("hello"));
             QTest::mouseClick(page->aiPanel()->closeButton(), Qt::LeftButton);
             glide();
         }},
        // The last case: it leaves the host list for the terminal page.
        {"SFTP tool panel, typed in after the terminal and closed",
         [](QWidget *window, HomePage *) {
             Locator::get<TermLogic>().openRight(PanelView::Sftp);
             ToolPanel *panel = window->findChild<TermPage *>()->toolPanel();
             // From another view the panel closes first and opens again with this one.
             ASSERT_TRUE(waitUntil([panel] {
                 // All three conditions are needed: the right content, a width above zero, and
                 // that width equal to the target. Without the second, a closed panel with a
                 // target of zero would pass.
                 return qobject_cast<SftpWidget *>(panel->content()) && panel->boxWidth() > 0
                     && panel->boxWidth() == Locator::get<TermLogic>().state.panelWidth.value();
             }));
             auto *sftp = qobject_cast<SftpWidget *>(panel->content());
             QTest::mouseClick(sftp->pathField(), Qt::LeftButton);
             // Makes sure that the focus really left the terminal; otherwise the check after
             // closing would prove nothing.
             ASSERT_TRUE(sftp->pathField()->hasFocus());
             // Drops the path already shown, so the field holds just the typed one.
             sftp->pathField()->clear();
             QTest::keyClicks(sftp->pathField(), QStringLiteral("/tmp"));
             // As the status bar's "文件管理" does a second time.
             Locator::get<TermLogic>().openRight(PanelView::Sftp);
             glide();
         },
         [this] { return terminalOfASession(); }},
    };
    // Each round puts the focus on the working widget, runs the layer, then types and looks where
    // the keys arrived. The order of rows matters, because the last one leaves the host list.
    for (const LayerCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The function is called only when its row is reached, so the terminal session is not
        // opened while earlier rows still need the host list.
        QWidget *working = c.working ? c.working() : hostSearch;
        ASSERT_NE(working, nullptr);
        // Removes the "ls" typed in the round before, so the exact comparison below holds. The
        // cast gives null for the terminal, which is skipped.
        if (auto *field = qobject_cast<QLineEdit *>(working))
            field->clear();
        QTest::mouseClick(working, Qt::LeftButton);
        ASSERT_TRUE(working->hasFocus());
        c.openAndClose(window.get(), page);
        settle();
        // As the window manager does once a dialog of the window is gone.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Read afresh and not assumed to be the working widget: the keys go wherever the focus is,
        // and the comparison comes after.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget takes the keys";
        QTest::keyClicks(focus, QStringLiteral("ls"));
        EXPECT_EQ(focus, working) << "the keys went to " << focus->metaObject()->className();
        // Besides having the focus, a line edit must hold exactly the typed text; the terminal's
        // output is not compared.
        if (auto *field = qobject_cast<QLineEdit *>(working))
            EXPECT_EQ(field->text(), QStringLiteral("ls"));
        // The menu search must stay empty in every round, whichever layer was closed.
        EXPECT_EQ(menuSearch->text(), QString());
    }
}

// The tab chain and a closing panel hand the focus on; a search field takes it only from a click.
TEST_F(FocusReturnTest, TheMenuSearchTakesTheKeysOnlyOnceClicked)
{
    QLineEdit *menuSearch = window->findChild<MenuSearchField *>()->edit();
    QTest::mouseClick(fieldWithHint(QCoreApplication::translate("SearchBar", SearchBar::kSearchHint)), Qt::LeftButton);
    // Walks the tab chain for forty steps, checking after each one. With no focus widget the key
    // goes to the window, so the walk can go on.
    for (int step = 0; step < 40; ++step) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), menuSearch) << "reached by Tab";
    }
    // The field is not simply unreachable: a click must still give it the focus and let it take
    // text.
    QTest::mouseClick(menuSearch, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("vim"));
    EXPECT_EQ(menuSearch->text(), QStringLiteral("vim"));
}

} // namespace
