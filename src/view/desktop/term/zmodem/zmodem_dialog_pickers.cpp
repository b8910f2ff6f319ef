/*
 * Opens a dialog for a folder or one existing file and returns at once; the caller's callback
 * later gets the path, or nullopt.
 */
#include "zmodem_dialog_pickers.h"

#include <QApplication>

void ZmodemDialogPickers::pickFolder(ZmodemFolderPicker::Picked picked)
{
    open(QFileDialog::Directory, std::move(picked));
}

void ZmodemDialogPickers::pickFile(ZmodemFilePicker::Picked picked)
{
    open(QFileDialog::ExistingFile, std::move(picked));
}

void ZmodemDialogPickers::open(QFileDialog::FileMode mode, ZmodemFolderPicker::Picked picked)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow());
    // No pointer to the dialog is kept: it deletes itself on close, and its connections go with
    // it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly);
    // Accepting emits fileSelected before finished; finished answers a cancel, and only once.
    auto answered = std::make_shared<bool>(false);
    // Each lambda copies its captures, so the flag sits behind a shared pointer for both to see
    // the same one.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [picked, answered](const QString &path) {
        *answered = true;
        picked(path);
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [picked, answered](int) {
        if (!*answered)
            picked(std::nullopt);
    });
    dialog->open();
}
