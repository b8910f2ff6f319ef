#pragma once

#include <QString>

#include <functional>

// Short notices for the user from code that has no view at hand (services, repositories).
// The shell installs the handler that draws real toasts; until then they are printed.
class Toast
{
public:
    enum class Kind { Success, Info, Warning, Error };
    static constexpr int kDefaultDurationMs = 2000;

    using Handler = std::function<void(const QString &title, const QString &message, Kind kind, int durationMs)>;

    // An empty handler puts the printing default back.
    static void setHandler(Handler handler);
    static void show(const QString &title, const QString &message, Kind kind, int durationMs = kDefaultDurationMs);

private:
    static Handler &handler();
};
