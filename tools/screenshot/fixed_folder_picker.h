#pragma once

#include "core/zmodem/zmodem_folder_picker.h"

// Answers every ZMODEM offer with one folder, so a picture shows the transfer rather than the dialog.
class FixedFolderPicker : public ZmodemFolderPicker
{
public:
    explicit FixedFolderPicker(QString folder) : m_folder(std::move(folder)) {}

    void pickFolder(Picked picked) override { picked(m_folder); }

private:
    QString m_folder;
};
