/*
 * Opens the password dialog twice over a plain window, once confirmed and once rejected, and reads
 * its entry() when finished is emitted. Confirming hands over both texts, rejecting hands over
 * empty ones.
 */
#include "view/desktop/sync/sync_password_dialog.h"
#include "view/desktop/sync/sync_password_field.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(SyncPasswordDialogTest, AnswersBothTextsOnlyOnConfirm)
{
    QWidget window;
    window.resize(1300, 800);
    window.show();
    auto *dialog = new SyncPasswordDialog(&window);
    QStringList labels;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        labels.append(label->text());
    EXPECT_TRUE(labels.contains(QString::fromUtf8(SyncPasswordDialog::kLabel)) &&
                labels.contains(QString::fromUtf8(SyncPasswordDialog::kRepeatLabel)))
        << labels.join(u',').toStdString();
    // The texts differ on purpose: the dialog returns both as typed and leaves comparing them to
    // its caller.
    dialog->passwordField()->setText(QStringLiteral("a"));
    dialog->repeatField()->setText(QStringLiteral("b"));
    EXPECT_EQ(dialog->passwordField()->echoMode(), QLineEdit::Password);
    // The eye belongs to one field, so the repeat field must stay masked.
    dialog->passwordField()->eye()->trigger();
    EXPECT_EQ(dialog->passwordField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog->repeatField()->echoMode(), QLineEdit::Password);
    std::optional<CloudSync::PasswordEntry> entry;
    // The entry is copied during the signal, so the checks below do not need the dialog to be
    // still alive.
    QObject::connect(dialog, &QDialog::finished, [&] { entry = dialog->entry(); });
    dialog->start();
    dialog->confirmButton()->click();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->password, QStringLiteral("a"));
    EXPECT_EQ(entry->repeated, QStringLiteral("b"));

    auto *cancelled = new SyncPasswordDialog(&window);
    cancelled->passwordField()->setText(QStringLiteral("a"));
    // Emptied so that the next ASSERT proves the second dialog finished, and not the first.
    entry.reset();
    QObject::connect(cancelled, &QDialog::finished, [&] { entry = cancelled->entry(); });
    cancelled->start();
    cancelled->reject();
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->password.isEmpty() && entry->repeated.isEmpty());
}
