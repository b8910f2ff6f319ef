/*
 * Holds the built-in settings as compile-time rows of plain pointers and spans. The merge turns
 * the rows into stored settings, and ConfigValues makes one typed observable for each row, chosen
 * by its type text. The key is a setting's identity: a new row is stored at the next merge, and a
 * row taken out has its stored setting deleted, so renaming a key loses the user's value.
 */
#pragma once

#include <QtGlobal>

#include <span>
#include <variant>

// The built-in settings, in the order the merge visits them. Every option's tips equal its name.

struct DefaultConfigOption
{
    // An option row's default is one of these ids: the 2 of "right_click_func" is its second
    // choice.
    qint64 id;
    const char *name;
};

// Stands for the default download folder, which is looked up when the table is built.
struct DownloadFolderDefault
{
};

struct DefaultConfigRow
{
    const char *group;
    const char *key;
    const char *type;
    // Number settings have whole defaults here: the 16 of "term_font_size" is stored as an integer
    // and observed as the double 16.0.
    std::variant<const char *, bool, qint64, DownloadFolderDefault> value;
    const char *tips;
    // The span does not own its choices, so it must point at an array that lives as long as the
    // table. It is empty for a setting without choices.
    std::span<const DefaultConfigOption> options;
};

namespace default_config {

inline constexpr char miscGroup[] = "杂项";
inline constexpr char terminalGroup[] = "终端";
inline constexpr char generalGroup[] = "通用";

// ConfigValues compares a row's type with the first three texts and holds the rest, "option"
// included, as qint64.
inline constexpr char textType[] = "text";
inline constexpr char switchType[] = "switch";
inline constexpr char numberType[] = "number";
inline constexpr char optionType[] = "option";

inline constexpr DefaultConfigOption rightClickOptions[] = {{1, "粘贴"}, {2, "打开右键菜单"}};
inline constexpr DefaultConfigOption syncTimeOptions[] = {{1, "软件关闭前"}, {2, "发生修改时"}, {3, "不自动同步"}};

inline constexpr DefaultConfigRow table[] = {
    {miscGroup, "shortcuts", textType, "", "快捷键映射配置", {}},
    {miscGroup, "is_first_run", switchType, true, "是否初次启动", {}},
    {miscGroup, "is_import_old_data", switchType, false, "是否已经导入旧数据", {}},
    {miscGroup, "syn_pwd", textType, "", "云同步密码", {}},
    {terminalGroup, "right_click_func", optionType, qint64(2), "终端右键点击事件", rightClickOptions},
    {terminalGroup, "sync_time", optionType, qint64(1), "云同步自动同步时机", syncTimeOptions},
    {terminalGroup, "term_font_size", numberType, qint64(16), "终端默认字体大小(px)", {}},
    {terminalGroup, "select_copy", switchType, true, "终端选中文本自动复制", {}},
    {terminalGroup, "sftp_auto_follow", switchType, true, "SFTP自动跟随终端CD跳转目录", {}},
    {terminalGroup, "term_command_tips", switchType, false, "快捷命令输入提示", {}},
    {miscGroup, "open_sync", switchType, false, "是否开启云同步", {}},
    {miscGroup, "background_image", textType, "", "背景图片", {}},
    {miscGroup, "background_opa", numberType, qint64(0), "背景透明度", {}},
    {miscGroup, "term_theme", textType, "", "终端主题", {}},
    {terminalGroup, "term_auto_close_menu", switchType, false, "打开终端时自动关闭左侧菜单", {}},
    {terminalGroup, "term_auto_open_panel", switchType, true, "打开终端时自动打开右侧监控面板", {}},
    {terminalGroup, "term_auto_start_log", switchType, false, "打开终端时自动启动会话录制", {}},
    {terminalGroup, "font_family_term", textType, "默认", "终端字体", {}},
    {generalGroup, "font_family", textType, "默认", "系统字体", {}},
    {generalGroup, "sftp_download_path", textType, DownloadFolderDefault{}, "Sftp文件默认下载路径", {}},
};

} // namespace default_config
