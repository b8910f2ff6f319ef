#pragma once

#include <QString>

#include <functional>
#include <optional>

// Asks the user for the folder that receives an offered file; nothing when the user cancels.
class ZmodemFolderPicker
{
public:
    using Picked = std::function<void(std::optional<QString> folder)>;

    virtual ~ZmodemFolderPicker() = default;
    virtual void pickFolder(Picked picked) = 0;
};
