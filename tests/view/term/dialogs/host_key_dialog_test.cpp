#include "view/desktop/term/dialogs/host_key_dialog.h"

#include "dialog_probe.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const HostKeyQuestion kQuestion{QStringLiteral("127.0.0.1"), 2222, QStringLiteral("ssh-ed25519"),
                                QStringLiteral("SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU")};

QString shownText(const QWidget &dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts.append(label->text());
    return texts.join(u'\n');
}

struct AnswerCase
{
    const char *what;
    std::function<void(HostKeyDialog &)> close;
    bool accepted;
};

} // namespace

TEST(HostKeyDialogTest, ShowsServerKeyTypeAndFingerprint)
{
    HostKeyDialog dialog(kQuestion, {});
    const QString shown = shownText(dialog);
    for (const QString &part : {QStringLiteral("127.0.0.1:2222"), kQuestion.keyType, kQuestion.fingerprint})
        EXPECT_TRUE(shown.contains(part)) << part.toStdString() << " in " << shown.toStdString();
    HostKeyQuestion ipv6 = kQuestion;
    ipv6.address = QStringLiteral("::1");
    EXPECT_EQ(HostKeyDialog::serverText(ipv6), "[::1]:2222");
}

TEST(HostKeyDialogTest, AnswersOnceAndClosingRefuses)
{
    const AnswerCase cases[] = {
        {"accept", [](HostKeyDialog &d) { DialogProbe::clickButton(&d, HostKeyDialog::kAcceptText.toString()); }, true},
        {"refuse", [](HostKeyDialog &d) { DialogProbe::clickButton(&d, HostKeyDialog::kRefuseText.toString()); }, false},
        {"Escape", [](HostKeyDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"window closed", [](HostKeyDialog &d) { d.close(); }, false},
        // Enter never accepts: that takes a deliberate click.
        {"Enter then closed", [](HostKeyDialog &d) { QTest::keyClick(&d, Qt::Key_Return); d.close(); }, false},
    };
    for (const AnswerCase &c : cases) {
        QList<bool> answers;
        QPointer<HostKeyDialog> dialog = new HostKeyDialog(kQuestion, [&answers](bool accepted) { answers.append(accepted); });
        dialog->start();
        c.close(*dialog);
        DialogProbe::flushDeletes();
        EXPECT_EQ(answers, QList<bool>{c.accepted}) << c.what;
        EXPECT_TRUE(dialog.isNull()) << c.what;
        delete dialog;
    }
}
