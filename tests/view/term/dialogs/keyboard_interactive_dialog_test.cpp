/*
 * Opens the prompt dialog, drives it with synthetic clicks and keys, and checks what it shows and
 * what it answers. A helper starts one dialog per case, records the answers passed to its
 * callback, and watches the dialog through a guarded pointer so that self-deletion can be seen.
 * The tests act through the helper's field and eye button, flush deferred deletes where closing
 * matters, and then read the recorded answers.
 */
#include "view/desktop/term/dialogs/keyboard_interactive_dialog.h"
#include "view/common/dialog_texts.h"

#include "dialog_probe.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Dialog = KeyboardInteractiveDialog;

const QString kConfirm = QString::fromUtf8(DialogTexts::kConfirm);
const QString kCancel = QString::fromUtf8(DialogTexts::kCancel);

// A shown dialog for one prompt, and every answer it gave.
struct Asked
{
    // The callback stores this, so an Asked must stay where it was built. With answers declared
    // before dialog, the list exists before the dialog can call back.
    explicit Asked(bool echo, QWidget *parent = nullptr)
        : dialog(new Dialog({QStringLiteral("Verification code: "), echo},
                            [this](std::optional<QString> answer) { answers.append(answer); }, parent))
    {
        dialog->start();
        field = dialog->findChild<QLineEdit *>();
        eye = field ? field->findChild<QToolButton *>() : nullptr;
    }
    // Once the dialog has deleted itself the guarded pointer is null and this delete does nothing;
    // otherwise it frees the dialog still open.
    ~Asked() { delete dialog; }

    QList<std::optional<QString>> answers;
    QPointer<Dialog> dialog;
    // Plain pointers into the dialog, dangling once it is deleted.
    QLineEdit *field = nullptr;
    QToolButton *eye = nullptr;
};

struct AnswerCase
{
    const char *what;
    std::function<void(Asked &)> close;
    std::optional<QString> answer; // none: cancelled
};

} // namespace

TEST(KeyboardInteractiveDialogTest, ShowsThePromptAndStartsHiddenWhateverTheEcho)
{
    for (bool echo : {false, true}) {
        Asked asked(echo);
        ASSERT_TRUE(asked.field && asked.eye);
        EXPECT_EQ(asked.dialog->windowTitle(), "Verification code: ");
        EXPECT_EQ(asked.field->placeholderText(), "Verification code: ");
        QTest::keyClicks(asked.field, "abc");
        EXPECT_TRUE(asked.dialog->isTextHidden()) << "echo " << echo;
        EXPECT_EQ(asked.field->displayText(), QString(3, Dialog::kMaskCharacter));
    }
}

TEST(KeyboardInteractiveDialogTest, EyeButtonTogglesHiding)
{
    Asked asked(false);
    ASSERT_TRUE(asked.eye);
    QTest::keyClicks(asked.field, "abc");
    const QAction *eye = asked.eye->defaultAction();
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->iconText(), Dialog::kShowIcon);

    QTest::mouseClick(asked.eye, Qt::LeftButton);
    EXPECT_FALSE(asked.dialog->isTextHidden());
    EXPECT_EQ(asked.field->displayText(), "abc");
    EXPECT_EQ(eye->iconText(), Dialog::kHideIcon);

    QTest::mouseClick(asked.eye, Qt::LeftButton);
    EXPECT_TRUE(asked.dialog->isTextHidden());
    EXPECT_EQ(eye->iconText(), Dialog::kShowIcon);
    EXPECT_TRUE(asked.answers.isEmpty());
}

TEST(KeyboardInteractiveDialogTest, AnswersOnceWhenClosed)
{
    const AnswerCase cases[] = {
        {"confirm", [](Asked &a) { DialogProbe::clickButton(a.dialog, kConfirm); }, QStringLiteral("x y")},
        {"Enter in the field", [](Asked &a) { QTest::keyClick(a.field, Qt::Key_Return); }, QStringLiteral("x y")},
        {"cancel", [](Asked &a) { DialogProbe::clickButton(a.dialog, kCancel); }, std::nullopt},
        {"window closed", [](Asked &a) { a.dialog->close(); }, std::nullopt},
    };
    for (const AnswerCase &c : cases) {
        Asked asked(false);
        QTest::keyClicks(asked.field, "x y");
        c.close(asked);
        DialogProbe::flushDeletes();
        // A cancel must give exactly one empty optional, which is not the same as no answer, and a
        // second call would make the list longer. The space in "x y" must survive.
        EXPECT_EQ(asked.answers, QList<std::optional<QString>>{c.answer}) << c.what;
        EXPECT_TRUE(asked.dialog.isNull()) << c.what << ": a closed dialog deletes itself";
    }
}

TEST(KeyboardInteractiveDialogTest, NeitherEscapeNorAClickOutsideDismissesIt)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    Asked asked(false, &window);
    QTest::keyClicks(asked.field, "x");

    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
    // The dialog covers the window; beside its panel is a click outside too.
    QTest::mouseClick(asked.dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(asked.field, Qt::Key_Escape);
    QTest::keyClick(asked.dialog, Qt::Key_Escape);
    // Runs a deletion that a wrong close would have queued, so that the null check below can
    // notice it.
    DialogProbe::flushDeletes();

    ASSERT_FALSE(asked.dialog.isNull());
    EXPECT_TRUE(asked.dialog->isVisible());
    EXPECT_TRUE(asked.dialog->isModal());
    EXPECT_TRUE(asked.answers.isEmpty());
}
