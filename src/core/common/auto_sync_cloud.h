#pragma once

#include <functional>

// The automatic backup check the repositories start after their writes: it uploads a backup
// at once only when the setting sync_time chooses "after each change".
class AutoSyncCloud
{
public:
    using Upload = std::function<void()>;

    // The backup upload to start; an empty one (the default) does nothing.
    static void setUpload(Upload upload);

    // Reads sync_time and starts the upload when it is 2. Returns before the setting is read;
    // its failures go to the error hook and never reach the caller.
    static void run();

private:
    static Upload &upload();
};
