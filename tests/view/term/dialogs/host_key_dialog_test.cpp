/*
 * Builds the host key dialog from fixed questions and checks its texts, the answer given by each
 * way of closing it, and the layout of the fingerprint. A question without earlier fingerprints
 * leads to the accept form, one with them to the replace warning. Answers come back through the
 * callback given to the constructor. A started dialog deletes itself after closing, so the tests
 * run the posted deletions before they go on.
 */
#include "view/desktop/term/dialogs/host_key_dialog.h"

#include "dialog_probe.h"
#include "view/desktop/term/dialogs/wrapped_value.h"

#include <QFontInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// The two empty members are the earlier fingerprints and the known hosts file, which makes this a
// first contact.
const HostKeyQuestion kQuestion{QStringLiteral("127.0.0.1"), 2222, QStringLiteral("ssh-ed25519"),
                                QStringLiteral("SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU"), {}, {}};
// Copies members of kQuestion, so it has to stay below it: constants of one source file are
// initialized from top to bottom.
const HostKeyQuestion kChanged{kQuestion.address, kQuestion.port, kQuestion.keyType, kQuestion.fingerprint,
                               {QStringLiteral("SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s")},
                               QStringLiteral("/data/Ovrant/known_hosts")};

// Labels alone would miss the values, which sit in WrappedValue widgets. Hidden widgets count too,
// since findChildren does not look at visibility.
QString shownText(const QWidget &dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts.append(label->text());
    for (const WrappedValue *value : dialog.findChildren<WrappedValue *>())
        texts.append(value->toPlainText());
    return texts.join(u'\n');
}

// The label of the form row that holds `field`.
const QLabel *rowLabel(const QWidget &dialog, const WrappedValue *field)
{
    for (const QFormLayout *form : dialog.findChildren<QFormLayout *>()) {
        // labelForField gives null for a field of another form, and the cast passes that on, so
        // the search continues. It takes a non-const widget, hence the const_cast.
        if (auto *label = qobject_cast<const QLabel *>(form->labelForField(const_cast<WrappedValue *>(field))))
            return label;
    }
    return nullptr;
}

// One way to end the dialog and the single answer it must give. The question is held by reference,
// so it has to outlive the case, as the constants above do.
struct AnswerCase
{
    const char *what;
    const HostKeyQuestion &question;
    std::function<void(HostKeyDialog &)> close;
    bool accepted;
};

} // namespace

TEST(HostKeyDialogTest, ShowsServerKeyTypeAndFingerprint)
{
    // This dialog is never started, so it can live on the stack; the started ones are made with
    // new because they delete themselves.
    HostKeyDialog dialog(kQuestion, {});
    const QString shown = shownText(dialog);
    for (const QString &part : {QStringLiteral("127.0.0.1:2222"), kQuestion.keyType, kQuestion.fingerprint})
        EXPECT_TRUE(shown.contains(part)) << part.toStdString() << " in " << shown.toStdString();
    HostKeyQuestion ipv6 = kQuestion;
    ipv6.address = QStringLiteral("::1");
    // The brackets keep the colons of the address apart from the one before the port.
    EXPECT_EQ(ipv6.serverText(), "[::1]:2222");
}

TEST(HostKeyDialogTest, ChangedKeyShowsBothFingerprintsAndTheFileAsARedWarning)
{
    HostKeyDialog dialog(kChanged, {});
    EXPECT_EQ(dialog.windowTitle(), HostKeyDialog::kChangedTitle);
    const QString shown = shownText(dialog);
    for (const QString &part : {QStringLiteral("127.0.0.1:2222"), kChanged.previousFingerprints.first(),
                                kChanged.fingerprint, kChanged.knownHostsFile})
        EXPECT_TRUE(shown.contains(part)) << part.toStdString() << " in " << shown.toStdString();
    EXPECT_FALSE(shown.contains(HostKeyDialog::kRememberNote));
    // Nothing offers a plain "accept": replacing the key is its own, named button.
    EXPECT_TRUE(DialogProbe::button(&dialog, HostKeyDialog::kReplaceText.toString()));
    // The default button is the one Enter presses, so a stray Enter refuses.
    EXPECT_TRUE(DialogProbe::button(&dialog, HostKeyDialog::kRefuseText.toString())->isDefault());
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        EXPECT_NE(button->text(), HostKeyDialog::kAcceptText);
}

TEST(HostKeyDialogTest, AnswersOnceAndClosingRefuses)
{
    const auto click = [](QStringView text) { return [text](HostKeyDialog &d) { DialogProbe::clickButton(&d, text.toString()); }; };
    // The close after the key ends a dialog that ignored it, and must not add a second answer when
    // the key already gave one.
    const auto press = [](Qt::Key key) { return [key](HostKeyDialog &d) { QTest::keyClick(&d, key); d.close(); }; };
    // The point (2, 2) is in the dialog's corner, outside the panel.
    const auto beside = [](HostKeyDialog &d) { QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(2, 2)); };
    const AnswerCase cases[] = {
        {"accept", kQuestion, click(HostKeyDialog::kAcceptText), true},
        {"refuse", kQuestion, click(HostKeyDialog::kRefuseText), false},
        {"Escape", kQuestion, press(Qt::Key_Escape), false},
        {"window closed", kQuestion, [](HostKeyDialog &d) { d.close(); }, false},
        // Enter never accepts: that takes a deliberate click.
        {"Enter", kQuestion, press(Qt::Key_Return), false},
        {"click beside", kQuestion, beside, false},
        {"changed: replace", kChanged, click(HostKeyDialog::kReplaceText), true},
        {"changed: refuse", kChanged, click(HostKeyDialog::kRefuseText), false},
        {"changed: Enter", kChanged, press(Qt::Key_Return), false},
        {"changed: click beside", kChanged, beside, false},
    };
    for (const AnswerCase &c : cases) {
        // A list shows how often the callback ran: no answer or a repeated one, such as {false,
        // false}, differs from {false}.
        QList<bool> answers;
        QPointer<HostKeyDialog> dialog = new HostKeyDialog(c.question, [&answers](bool accepted) { answers.append(accepted); });
        dialog->start();
        c.close(*dialog);
        DialogProbe::flushDeletes();
        EXPECT_EQ(answers, QList<bool>{c.accepted}) << c.what;
        EXPECT_TRUE(dialog.isNull()) << c.what;
        // Does nothing when the dialog is already gone, as expected; otherwise it frees the one
        // left over before the next case.
        delete dialog;
    }
}

TEST(HostKeyDialogTest, TheWholeFingerprintShowsAtEveryWidthTheDialogTakes)
{
    // The notes beside the values say which of "+" and "/" each contains, as these are places
    // where a line may break. Without them the text has to be split between letters or digits.
    const char *fingerprints[] = {
        "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU", // both
        "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s", // neither: nothing to wrap at
        "SHA256:nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8", // neither
        "SHA256:Xq3+f9mKp2LzT8vRw5nYb1cHdJ4sGa7eUoIiQtMhk0E", // only "+"
        "SHA256:Xq3/f9mKp2LzT8vRw5nYb1cHdJ4sGa7eUoIiQtMhk0E", // only "/"
    };
    // A wide window gives the panel its full width, a narrow one squeezes it.
    for (const int windowWidth : {1000, 420, 360}) {
        for (const char *fingerprint : fingerprints) {
            SCOPED_TRACE(std::to_string(windowWidth) + " " + fingerprint);
            // The parent sets the room the dialog has. It is declared before the dialog, which is
            // closed and deleted at the end of each round while the window still exists.
            QWidget window;
            window.resize(windowWidth, 600);
            window.show();
            HostKeyQuestion question = kQuestion;
            question.fingerprint = QString::fromLatin1(fingerprint);
            QPointer<HostKeyDialog> dialog = new HostKeyDialog(question, {}, &window);
            dialog->start();
            QTest::qWait(50);
            // Found by its full text, so a value that was shortened in the document itself would
            // fail here.
            const WrappedValue *shown = nullptr;
            for (const WrappedValue *value : dialog->findChildren<WrappedValue *>()) {
                if (value->toPlainText() == question.fingerprint)
                    shown = value;
            }
            ASSERT_NE(shown, nullptr);
            // Every line fits the field, and the field is as tall as its lines once laid out: nothing is cut.
            QTest::qWaitFor([&] { return shown->height() >= qCeil(shown->document()->size().height()); }, 3000);
            // idealWidth is the width the laid out text really uses; if it were larger than the
            // viewport, the ends of lines would be hidden.
            EXPECT_LE(shown->document()->idealWidth(), shown->viewport()->width());
            // The document height can be fractional, so it is rounded up: 33.2 needs 34 pixels.
            EXPECT_GE(shown->height(), qCeil(shown->document()->size().height()));
            // The field's rectangle in panel coordinates, to show that a squeezed panel does not
            // push it over an edge.
            const QRect inPanel(shown->mapTo(dialog->panel(), QPoint()), shown->size());
            EXPECT_TRUE(dialog->panel()->rect().contains(inPanel));
            EXPECT_TRUE(QFontInfo(shown->font()).fixedPitch());
            EXPECT_TRUE(shown->textInteractionFlags() & Qt::TextSelectableByMouse);
            const QLabel *label = rowLabel(*dialog, shown);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), HostKeyDialog::kFingerprintLabel);
            // A label narrower than its size hint would have its text cut off.
            EXPECT_GE(label->width(), label->sizeHint().width()) << "the label is shown whole";
            dialog->close();
            DialogProbe::flushDeletes();
        }
    }
}
