/*
 * Works the group tab with mouse clicks and checks the name and colour that reach the service's
 * state, the list and the next dialog. Its fixture starts the group service before the tab is
 * built. Most steps press a button and let the store settle before reading the state; the
 * double-click test holds back the settling on purpose. The picked colour has a longer life than
 * the dialog it was picked in, which the edit test relies on.
 */
#include "view/desktop/hosts/add_tabs/groups_content.h"

#include "../hosts_fixture.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/group/group_state.h"
#include "tab_window.h"
#include "view/common/color_picker.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_tabs/color_dot.h"
#include "view/desktop/hosts/add_tabs/group_dialog.h"
#include "view/desktop/hosts/add_tabs/record_row.h"
#include "view/desktop/hosts/add_tabs/row_list.h"
#include "view/desktop/hosts/add_tabs/tab_title_row.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class GroupsContentTest : public HostsFixture
{
protected:
    GroupsContentTest() : groups(start<GroupServiceLogic>())
    {
        tab = new GroupsContent;
        tabs.show(tab);
    }

    GroupDialog *openAdd()
    {
        QTest::mouseClick(tab->titleRow()->addButton(), Qt::LeftButton);
        return TabWindow::openDialog<GroupDialog>();
    }

    RecordRow *row(int index) const { return qobject_cast<RecordRow *>(tab->list()->rows().at(index)); }

    GroupDialog *openEdit(int index)
    {
        QTest::mouseClick(row(index)->editButton(), Qt::LeftButton);
        return TabWindow::openDialog<GroupDialog>();
    }

    // The click goes to the picker itself, aimed at the centre of the swatch's rectangle in the
    // picker's own coordinates. `swatch` is an index into `ColorPicker::kSwatches`.
    static void pickSwatch(GroupDialog *dialog, int swatch)
    {
        QTest::mouseClick(dialog->picker(), Qt::LeftButton, {}, dialog->picker()->swatchRect(swatch).center());
    }

    // Presses the button and lets the dialog close and the store finish.
    static void press(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    GroupServiceLogic &groups;
    TabWindow tabs;
    GroupsContent *tab = nullptr;
};

TEST_F(GroupsContentTest, AddedGroupIsStoredAtOnceWithItsNameAndPickedColour)
{
    GroupDialog *dialog = openAdd();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->picker()->color(), ColorPicker::kDefaultColor);
    dialog->nameField()->setText(QStringLiteral("生产"));
    pickSwatch(dialog, 0);
    press(dialog->confirmButton());
    EXPECT_EQ(TabWindow::openDialog<GroupDialog>(), nullptr);
    ASSERT_EQ(groups.state.groups.size(), 1);
    EXPECT_EQ(groups.state.groups.at(0)->name, QStringLiteral("生产"));
    // The state holds the colour as hex text, while the row's dot is compared as a colour.
    // `fromRgba` keeps the alpha part, which the plain QColor constructor would drop.
    EXPECT_EQ(groups.state.groups.at(0)->color, ColorPicker::hexText(ColorPicker::kSwatches[0]));
    ASSERT_EQ(tab->list()->rows().size(), 1);
    EXPECT_EQ(row(0)->findChild<ColorDot *>()->color(), QColor::fromRgba(ColorPicker::kSwatches[0]));
}

// A double click while the store works stores one group.
TEST_F(GroupsContentTest, ASecondClickBeforeTheStoreAnswersAddsNothing)
{
    GroupDialog *dialog = openAdd();
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(QStringLiteral("生产"));
    // `press` would settle between the clicks and let the store answer. Both clicks go out back to
    // back here, so the second one meets a dialog whose first request is still pending.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(groups.state.groups.size(), 1);
}

TEST_F(GroupsContentTest, EditRenamesAndRecoloursWhileCancelKeepsTheGroupButNotTheColour)
{
    GroupDialog *add = openAdd();
    ASSERT_NE(add, nullptr);
    add->nameField()->setText(QStringLiteral("ops"));
    press(add->confirmButton());

    GroupDialog *edit = openEdit(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nameField()->text(), QStringLiteral("ops"));
    // The group was added without picking a swatch, so its own colour is the default one.
    EXPECT_EQ(edit->picker()->color(), ColorPicker::kDefaultColor);
    edit->nameField()->setText(QStringLiteral("dev"));
    pickSwatch(edit, 6);
    press(edit->confirmButton());
    const GroupServiceLogic::Ptr saved = groups.state.groups.at(0);
    EXPECT_EQ(saved->name, QStringLiteral("dev"));
    EXPECT_EQ(saved->color, ColorPicker::hexText(ColorPicker::kSwatches[6]));
    // Adding gives version 1 and the saved edit raises it to 2.
    EXPECT_EQ(saved->version, 2);

    GroupDialog *cancelled = openEdit(0);
    ASSERT_NE(cancelled, nullptr);
    // Swatch 2 differs from the saved swatch 6, so the two checks below can tell the outcomes
    // apart: the group keeps 6, while the next add dialog starts with 2.
    pickSwatch(cancelled, 2);
    press(cancelled->cancelButton());
    EXPECT_EQ(groups.state.groups.at(0)->color, ColorPicker::hexText(ColorPicker::kSwatches[6]));
    GroupDialog *next = openAdd();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->picker()->color(), ColorPicker::kSwatches[2]);
}

TEST_F(GroupsContentTest, DeleteButtonRemovesTheGroupAtOnce)
{
    for (const char *name : {"a", "b"}) {
        GroupDialog *dialog = openAdd();
        ASSERT_NE(dialog, nullptr);
        dialog->nameField()->setText(QString::fromUtf8(name));
        press(dialog->confirmButton());
    }
    ASSERT_EQ(tab->list()->rows().size(), 2);
    QTest::mouseClick(row(0)->deleteButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(groups.state.groups.size(), 1);
    // Row 0 was "a", so finding "b" left over shows that the button deleted the group of its own
    // row.
    EXPECT_EQ(groups.state.groups.at(0)->name, QStringLiteral("b"));
    EXPECT_EQ(tab->list()->rows().size(), 1);
}

} // namespace
