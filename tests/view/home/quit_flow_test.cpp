/*
 * Follows a close request through the quit dialog to the upload and the exit, and reads the result
 * from `steps`. The tests set `upload` and store the sync time before openPage, then close the
 * window to raise the dialog and answer it. The exit only adds a step, so the page can still be
 * examined afterwards.
 */
#include "view/desktop/home/home_page.h"

#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/home/quit_dialog.h"
#include "view/home/home_page_fixture.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using home_page_test::HomePageFixture;

class QuitFlowTest : public HomePageFixture
{
protected:
    enum class Answer { Cancel, ClickBeside, Escape, Confirm };

    // Needs an open dialog. A failed assertion returns from here only, and the calling test goes
    // on.
    void answer(Answer how)
    {
        QuitDialog *dialog = page->quitDialog();
        ASSERT_NE(dialog, nullptr);
        switch (how) {
        case Answer::Cancel:
            return QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        case Answer::ClickBeside:
            // Two clicks at (5, 5): the first is relative to the card and must leave the dialog
            // open, the second is relative to the dialog, beside the card, and dismisses it.
            QTest::mouseClick(dialog->card(), Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_NE(page->quitDialog(), nullptr) << "a click on the card is no answer";
            return QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        case Answer::Escape:
            return QTest::keyClick(dialog, Qt::Key_Escape);
        case Answer::Confirm:
            return QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        }
    }
};

TEST_F(QuitFlowTest, OnlyAConfirmationEndsTheProcessAndTheStoredChoiceDecidesOnTheUpload)
{
    const struct
    {
        const char *name;
        StoreValue syncTime;
        Answer answer;
        QStringList steps;
    } cases[] = {
        {"cancel", qint64(1), Answer::Cancel, {}},
        {"click beside the card", qint64(1), Answer::ClickBeside, {}},
        {"escape", qint64(1), Answer::Escape, {}},
        {"before quitting", qint64(1), Answer::Confirm, {"upload", "uploaded", "exit"}},
        {"on each change", qint64(2), Answer::Confirm, {"exit"}},
        {"never", qint64(3), Answer::Confirm, {"exit"}},
        {"not an integer", QStringLiteral("1"), Answer::Confirm, {"exit"}},
    };
    // The upload ends later, from the event loop, so an exit that does not wait shows.
    upload = [this](std::function<void(Status)> done) {
        QTimer::singleShot(20, [this, done] {
            steps.append(QStringLiteral("uploaded"));
            done(Status());
        });
    };
    for (const auto &c : cases) {
        setSyncTime(c.syncTime);
        // Each case gets a new window and page, opened after its sync time is stored. `steps` is
        // shared, so it is emptied.
        openPage();
        steps.clear();
        window->close();
        EXPECT_TRUE(window->isVisible()) << c.name;
        answer(c.answer);
        EXPECT_EQ(page->quitDialog(), nullptr) << c.name;
        // Where no steps are expected this wait ends at once. The settle after it gives an
        // unwanted upload or exit the chance to show up before the lists are compared.
        EXPECT_TRUE(waitUntil([&] { return steps.size() >= c.steps.size(); })) << c.name;
        settle();
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_TRUE(window->isVisible()) << c.name;
    }
}

TEST_F(QuitFlowTest, AFailedUploadIsPrintedAndStillExits)
{
    // Answers from within the upload call itself, so the flow must also cope with a result that
    // arrives before that call returns.
    upload = [](std::function<void(Status)> done) { done(Status::failure(QStringLiteral("no network"))); };
    setSyncTime(qint64(1));
    openPage();
    window->close();
    answer(Answer::Confirm);
    EXPECT_TRUE(waitUntil([&] { return steps.contains(QStringLiteral("exit")); }));
    EXPECT_EQ(steps, (QStringList{"upload", "exit"}));
}

TEST_F(QuitFlowTest, CloseRequestsDuringTheDialogOrTheUploadAreIgnored)
{
    std::function<void(Status)> finishUpload;
    // Keeping the callback holds the upload open until the test chooses to finish it.
    upload = [&finishUpload](std::function<void(Status)> done) { finishUpload = std::move(done); };
    setSyncTime(qint64(1));
    openPage();
    window->close();
    QuitDialog *first = page->quitDialog();
    window->close();
    EXPECT_EQ(page->quitDialog(), first) << "one dialog at a time";

    answer(Answer::Confirm);
    EXPECT_TRUE(waitUntil([&] { return bool(finishUpload); }));
    // The dialog is gone but the upload still runs: this close must neither raise a new dialog nor
    // start a second upload.
    window->close();
    settle();
    EXPECT_EQ(page->quitDialog(), nullptr);
    EXPECT_EQ(steps, QStringList{"upload"});

    // The exit follows directly from the callback, so no wait is needed before the comparison.
    finishUpload(Status());
    EXPECT_EQ(steps, (QStringList{"upload", "exit"}));
}

} // namespace
