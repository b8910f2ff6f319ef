#pragma once

#include "core/zmodem/zmodem_file_picker.h"
#include "core/zmodem/zmodem_folder_picker.h"

#include <QFileDialog>

// The system's folder and file dialogs for ZMODEM transfers, without title or initial folder, opened over the
// window in front without a loop of their own; each answers once, a cancel with nothing.
class ZmodemDialogPickers : public ZmodemFolderPicker, public ZmodemFilePicker
{
public:
    void pickFolder(ZmodemFolderPicker::Picked picked) override;
    void pickFile(ZmodemFilePicker::Picked picked) override;

private:
    static void open(QFileDialog::FileMode mode, ZmodemFolderPicker::Picked picked);
};
