#pragma once

#include <QString>

// A setting's name together with the type its value has in the program: bool for "switch",
// double for "number", qint64 for the chosen option's id, QString for "text".
template <typename T>
struct ConfigKey
{
    using Value = T;
    const char *name;
};

namespace config_key {

inline constexpr ConfigKey<QString> shortcuts{"shortcuts"};
inline constexpr ConfigKey<bool> isFirstRun{"is_first_run"};
inline constexpr ConfigKey<bool> isImportOldData{"is_import_old_data"};
inline constexpr ConfigKey<QString> synPwd{"syn_pwd"};
inline constexpr ConfigKey<qint64> rightClickFunc{"right_click_func"};
inline constexpr ConfigKey<qint64> syncTime{"sync_time"};
inline constexpr ConfigKey<double> termFontSize{"term_font_size"};
inline constexpr ConfigKey<bool> selectCopy{"select_copy"};
inline constexpr ConfigKey<bool> sftpAutoFollow{"sftp_auto_follow"};
inline constexpr ConfigKey<bool> termCommandTips{"term_command_tips"};
inline constexpr ConfigKey<bool> openSync{"open_sync"};
inline constexpr ConfigKey<QString> backgroundImage{"background_image"};
inline constexpr ConfigKey<double> backgroundOpa{"background_opa"};
inline constexpr ConfigKey<QString> termTheme{"term_theme"};
inline constexpr ConfigKey<bool> termAutoCloseMenu{"term_auto_close_menu"};
inline constexpr ConfigKey<bool> termAutoOpenPanel{"term_auto_open_panel"};
inline constexpr ConfigKey<bool> termAutoStartLog{"term_auto_start_log"};
inline constexpr ConfigKey<QString> fontFamilyTerm{"font_family_term"};
inline constexpr ConfigKey<QString> fontFamily{"font_family"};
inline constexpr ConfigKey<QString> sftpDownloadPath{"sftp_download_path"};

} // namespace config_key
