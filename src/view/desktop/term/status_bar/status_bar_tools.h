#pragma once

#include "core/common/observable.h"

#include <QPoint>

#include <functional>
#include <memory>

class TermModel;

// The tools the status bar's buttons open, set once when the application starts. A tool that is not set
// makes its button do nothing.
class StatusBarTools
{
public:
    using Tool = std::function<void()>;

    // The menu of the files being edited, at the pointer.
    std::function<void(const QPoint &pointer)> editedFiles;
    Tool sendToAll;
    std::function<void(const std::shared_ptr<TermModel> &session)> tunnels;
    Tool highlights;
    Tool keyBindings;
    Tool assistant;
    Tool commands;
    // The replay viewer of the recordings.
    Tool recordings;

    template <typename Used, typename... Args>
    static void run(const Used &tool, Args &&...args)
    {
        if (tool)
            tool(std::forward<Args>(args)...);
    }
};
