/*
 * Reports no per-user folder by returning an empty string.
 */
#include "platform/user_data_folder.h"

QString UserDataFolder::path()
{
    return {};
}
