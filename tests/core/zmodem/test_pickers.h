#pragma once

#include "core/zmodem/zmodem_file_picker.h"
#include "core/zmodem/zmodem_folder_picker.h"

#include <QString>

#include <optional>

// Both pickers as a test fills them: each answers at once with its choice (nothing: cancelled), or, when
// held, keeps the answer until the test calls it.
class TestPickers : public ZmodemFolderPicker, public ZmodemFilePicker
{
public:
    using Picked = ZmodemFolderPicker::Picked;

    void pickFolder(Picked picked) override { answer(folder, std::move(picked)); }
    void pickFile(ZmodemFilePicker::Picked picked) override { answer(file, std::move(picked)); }

    std::optional<QString> folder;
    std::optional<QString> file;
    bool hold = false;
    int asked = 0;
    Picked held;

private:
    void answer(const std::optional<QString> &choice, Picked picked)
    {
        ++asked;
        if (hold)
            held = std::move(picked);
        else
            picked(choice);
    }
};
