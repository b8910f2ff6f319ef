#include "platform/user_data_folder.h"

#include <QStandardPaths>

// The application data folder of "Ovrant" (~/.local/share/Ovrant), whatever the process's
// own application name is.
QString UserDataFolder::path()
{
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return shared.isEmpty() ? shared : shared + QStringLiteral("/Ovrant");
}
