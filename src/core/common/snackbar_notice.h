#pragma once

#include <QString>

#include <functional>

// A bar at the bottom of the window with a title and a message, for the backup's outcomes.
// The shell installs the handler that draws it; until then it is printed.
class SnackbarNotice
{
public:
    using Handler = std::function<void(const QString &title, const QString &message)>;

    // An empty handler puts the printing default back.
    static void setHandler(Handler handler);
    static void show(const QString &title, const QString &message);

private:
    static Handler &handler();
};
