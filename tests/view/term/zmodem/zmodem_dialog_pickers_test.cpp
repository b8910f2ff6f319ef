/*
 * Drives the folder and file pickers with no user present. A pick call returns with its dialog on
 * screen, the test finds that dialog among the application's top-level widgets and closes it from
 * code. One shared list collects the answers, so its size also shows that a callback did not run
 * early or twice.
 */
#include "view/desktop/term/zmodem/zmodem_dialog_pickers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Skips hidden dialogs, so one that is closed but still alive is not taken for the current one.
QFileDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST(ZmodemDialogPickersTest, EachDialogAnswersOnceWithThePickedPathOrNothing)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("send.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ZmodemDialogPickers pickers;
    QList<std::optional<QString>> answers;

    pickers.pickFolder([&](std::optional<QString> picked) { answers << picked; });
    QFileDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(answers.isEmpty());
    dialog->reject();
    EXPECT_EQ(answers, (QList<std::optional<QString>>{std::nullopt}));

    pickers.pickFile([&](std::optional<QString> picked) { answers << picked; });
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->setDirectory(folder.path());
    dialog->selectFile(path);
    // QFileDialog::accept() is protected; through the public QDialog::accept() the virtual call
    // still reaches it.
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers.last(), path);
}

} // namespace
