#pragma once

#include <QString>

#include <functional>
#include <optional>

// Asks the user for one file to send; nothing when the user cancels.
class ZmodemFilePicker
{
public:
    using Picked = std::function<void(std::optional<QString> path)>;

    virtual ~ZmodemFilePicker() = default;
    virtual void pickFile(Picked picked) = 0;
};
