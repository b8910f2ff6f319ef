/*
 * Drives the highlight settings page through its buttons, menus and dialogs, then compares the
 * rule cards on screen with the rules held by the highlight service. The fixture starts the
 * service, opens the page over a host window and removes it after the test. Work is partly queued,
 * so settle() runs between an action and the checks that depend on it. Cards and dialogs are
 * searched for again after a change instead of being kept.
 */
#include "../../../core/logic/logic_fixture.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/term/highlight/highlight_edit_dialog.h"
#include "view/desktop/term/highlight/highlight_rule_card.h"
#include "view/desktop/term/highlight/highlight_settings_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Returns the first visible widget of type T in the application, or null. allWidgets() has no
// defined order, so the answer is clear only while at most one such widget is visible.
template <typename T>
T *shown()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

QStringList labelsOf(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

class HighlightSettingsPageTest : public LogicFixture
{
protected:
    void SetUp() override
    {
        // The dialogs take the page background from the colour controller.
        Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(),
                                                AppGlobals::shared().mainThemeModel, AppGlobals::shared().backGroundOpa);
        highlights = &start<HighlightServiceLogic>();
        host.resize(1300, 800);
        host.show();
        page = HighlightSettingsPage::showDialog(&host, HighlightSettingsPage::kHeightFromStatusBar);
        settle();
        ASSERT_EQ(page->window()->parentWidget(), &host);
    }

    void TearDown() override
    {
        // The page's window is a child of host, so the window is deleted and takes the page with
        // it. page must be live here, also when a test has closed the first one.
        delete page->window();
        settle();
    }

    // findChildren also returns hidden cards, so they are filtered out here.
    QList<HighlightRuleCard *> cards() const
    {
        QList<HighlightRuleCard *> visible;
        for (HighlightRuleCard *card : page->findChildren<HighlightRuleCard *>())
            if (card->isVisible())
                visible.append(card);
        return visible;
    }

    // Triggers the entry by its text without opening the menu, then settles. If no entry matches,
    // nothing is triggered, and that shows only in the caller's next check.
    static void choose(HighlightRuleCard *card, const char *entry)
    {
        for (QAction *action : card->menuButton()->menu()->actions())
            if (action->text() == QString::fromUtf8(entry))
                action->trigger();
        settle();
    }

    static void fill(HighlightEditDialog *dialog, const QString &name, const QString &regex, const QString &color)
    {
        // As an input method delivers it: QTest types ASCII only.
        dialog->nameField()->setText(name);
        dialog->regexField()->setText(regex);
        dialog->colorField()->setText(color);
    }

    // The window the dialog opens over, as the terminal page's or the settings page's would be.
    QWidget host;
    HighlightServiceLogic *highlights = nullptr;
    HighlightSettingsPage *page = nullptr;
};

TEST_F(HighlightSettingsPageTest, AddsEditsAndDeletesRulesAsTyped)
{
    // The store starts with one rule, so the counts below go from 1 to 2 after adding and back to
    // 1 after deleting.
    ASSERT_EQ(cards().size(), 1);
    EXPECT_TRUE(labelsOf(cards()[0]).contains(QStringLiteral("ip地址")));

    page->addButton()->click();
    settle();
    HighlightEditDialog *add = shown<HighlightEditDialog>();
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(labelsOf(add).contains(QStringLiteral("添加高亮")));
    fill(add, QStringLiteral("错误"), QStringLiteral("error|失败"), QStringLiteral("f53"));
    add->confirmButton()->click();
    settle();
    EXPECT_EQ(shown<HighlightEditDialog>(), nullptr);
    ASSERT_EQ(highlights->state.highlights.size(), 2);
    // This is a copy of the list, so removeIf filters it without touching the service's state. It
    // leaves the rule just added, wherever that stands in the order.
    auto added = highlights->state.highlights.value();
    added.removeIf([](const auto &rule) { return rule->name != QStringLiteral("错误"); });
    ASSERT_EQ(added.size(), 1);
    const std::shared_ptr<HighlightModel> rule = added[0];
    EXPECT_EQ(rule->regex, QStringLiteral("error|失败"));
    EXPECT_EQ(rule->color, QStringLiteral("f53"));
    EXPECT_EQ(QUuid(rule->id).version(), QUuid::Random);
    ASSERT_EQ(cards().size(), 2);

    HighlightRuleCard *card = nullptr;
    for (HighlightRuleCard *each : cards())
        if (labelsOf(each).contains(QStringLiteral("错误")))
            card = each;
    ASSERT_NE(card, nullptr);
    choose(card, HighlightRuleCard::kEdit);
    HighlightEditDialog *edit = shown<HighlightEditDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(labelsOf(edit).contains(QStringLiteral("编辑高亮")));
    EXPECT_EQ(edit->regexField()->text(), QStringLiteral("error|失败"));
    // The open bracket makes the pattern invalid and #12345 has five digits; neither may stop the
    // save.
    fill(edit, QStringLiteral("坏"), QStringLiteral("(unclosed"), QStringLiteral("#12345"));
    edit->confirmButton()->click();
    settle();
    ASSERT_EQ(highlights->state.highlights.size(), 2);
    std::shared_ptr<HighlightModel> edited;
    // The edited rule is found by its id, because its name has changed. An edit must keep both the
    // id and the creation time.
    for (const auto &each : highlights->state.highlights.value())
        if (each->id == rule->id)
            edited = each;
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->name, QStringLiteral("坏"));
    EXPECT_EQ(edited->color, QStringLiteral("#12345"));
    EXPECT_EQ(edited->createdAt, rule->createdAt);

    // The pattern that does not compile is kept and marked on its card.
    card = nullptr;
    for (HighlightRuleCard *each : cards())
        if (labelsOf(each).contains(QStringLiteral("坏")))
            card = each;
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(labelsOf(card).contains(QString::fromUtf8(HighlightRuleCard::kBadPattern)));

    choose(card, HighlightRuleCard::kDelete);
    ASSERT_EQ(highlights->state.highlights.size(), 1);
    EXPECT_EQ(highlights->state.highlights.at(0)->name, QStringLiteral("ip地址"));
    EXPECT_EQ(cards().size(), 1);
}

TEST_F(HighlightSettingsPageTest, AnEmptyRuleIsStoredAndAPageClosedWhileItsDeleteIsQueuedIsLeftAlone)
{
    page->addButton()->click();
    settle();
    HighlightEditDialog *add = shown<HighlightEditDialog>();
    ASSERT_NE(add, nullptr);
    add->confirmButton()->click();
    settle();
    ASSERT_EQ(highlights->state.highlights.size(), 2);
    EXPECT_EQ(cards().size(), 2);
    int empty = 0;
    for (const auto &rule : highlights->state.highlights.value())
        empty += rule->name.isEmpty() && rule->regex.isEmpty() && rule->color.isEmpty();
    EXPECT_EQ(empty, 1);

    // The delete is stored after the page has gone; the list follows without it.
    for (QAction *action : cards()[0]->menuButton()->menu()->actions())
        if (action->text() == QString::fromUtf8(HighlightRuleCard::kDelete))
            action->trigger();
    // choose() is not used above because it settles, which would run the queued delete while the
    // page still exists. Here the page goes first and settle() then runs the delete.
    delete page->window();
    settle();
    EXPECT_EQ(highlights->state.highlights.size(), 1);
    // Replaces the pointer left dangling by the delete above, which TearDown will use again.
    page = HighlightSettingsPage::showDialog(&host, HighlightSettingsPage::kHeightFromSettings);
    settle();
    EXPECT_EQ(cards().size(), 1);
}
