/*
 * Turns the fixed table of Chinese texts and their English counterparts into one lookup table per
 * language. The Chinese text is itself the key, so a caller looks up the same string in either
 * language and changing its wording means changing the key everywhere it is used. The table is
 * built once, on the first call of keys(), and then shared read-only.
 */
#include "core/i18n/messages.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// The UI texts that are looked up, with their English texts; Chinese shows each key as itself.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 53> kEnglishTexts{{
    {u"确定要退出Ovrant吗？", u"Are you sure you want to quit Ovrant?"},
    {u"确定", u"Yes"},
    {u"取消", u"Cancel"},
    {u"搜索", u"Search"},
    {u"主机列表", u"Hosts"},
    {u"快捷命令", u"Code Snippets"},
    {u"命令市场", u"Code Store"},
    {u"笔记", u"Note"},
    {u"主机", u"Host"},
    {u"搜索主机", u"Search Host"},
    {u"设置", u"Settings"},
    {u"系统字体", u"System Font"},
    {u"可修改为本机已安装的字体名称,当前字体", u"Can be changed to a font installed on your system. Current font:"},
    {u"自定义高亮", u"Custom Highlight"},
    {u"用于设置终端的高亮", u"Used to configure terminal highlight"},
    {u"小伙伴们", u"Friends"},
    {u"背景设置", u"Background Settings"},
    {u"选择背景图", u"Select Background Image"},
    {u"清除背景图", u"Clear Background Image"},
    {u"背景透明度", u"Background Opacity"},
    {u"交流群相关", u"Community Group"},
    {u"软件版本", u"Software Version"},
    {u"检查更新", u"Check for Updates"},
    {u"Bug反馈", u"Bug Report"},
    {u"反馈后可实时跟进进度", u"You can track the progress after submitting a report"},
    {u"开启", u"Enable"},
    {u"关闭", u"Disable"},
    {u"可修改为本机已安装字体的名称,当前字体:", u"Can be changed to an installed system font. Current font:"},
    {u"请输入新值", u"Please enter a new value"},
    {u"快捷键映射配置", u"Shortcut Key Mapping"},
    {u"终端右键点击事件", u"Terminal Right-click Action"},
    {u"粘贴", u"Paste"},
    {u"打开右键菜单", u"Open Context Menu"},
    {u"云同步自动同步时机", u"Cloud Sync Timing"},
    {u"软件关闭前", u"Before Closing the App"},
    {u"发生修改时", u"On Modification"},
    {u"不自动同步", u"Do Not Sync Automatically"},
    {u"终端默认字体大小(px)", u"Default Terminal Font Size (px)"},
    {u"终端选中文本自动复制", u"Auto-Copy Selected Text in Terminal"},
    {u"SFTP自动跟随终端CD跳转目录", u"Auto-Follow Terminal CD Path in SFTP"},
    {u"快捷命令输入提示", u"Command Snippet Suggestions"},
    {u"是否开启云同步", u"Enable Cloud Sync"},
    {u"背景图片", u"Background Image"},
    {u"打开终端时自动关闭左侧菜单", u"Auto-Close Left Menu When Opening Terminal"},
    {u"打开终端时自动打开右侧监控面板", u"Auto-Open Monitor Panel When Opening Terminal"},
    {u"打开终端时自动启动会话录制", u"Auto-Start Session Recording on Terminal Open"},
    {u"终端字体", u"Terminal Font"},
    {u"主题模式", u"Theme Mode"},
    {u"暗色", u"Dark"},
    {u"亮色", u"Light"},
    {u"暗色模式", u"Dark Mode"},
    {u"亮色模式", u"Light Mode"},
    {u"Sftp文件默认下载路径", u"Default SFTP Download Path"},
}};

// Makes a QString with its own copy of the characters, as the hashes need QString keys and values
// while the table holds views of literals.
QString fromView(std::u16string_view text)
{
    return QStringView(text).toString();
}

// Both hashes come from the same pass, so they have the same keys and a new row in the table
// serves both languages. The array's size is written out and has to grow with it: a row too many
// does not compile, and a row too few leaves an empty pair that would be inserted under an empty
// key. Of two rows with the same key the later one wins.
QMap<QString, QHash<QString, QString>> buildKeys()
{
    QHash<QString, QString> english;
    QHash<QString, QString> chinese;
    for (const auto &[key, text] : kEnglishTexts) {
        english.insert(fromView(key), fromView(text));
        // The key is stored as its own text, so Chinese needs no special case in a lookup: "取消"
        // gives "Cancel" in the English hash and "取消" in this one.
        chinese.insert(fromView(key), fromView(key));
    }
    // The outer map is keyed by the language constants of Messages, so a lookup takes the language
    // first and the text second.
    return {{Messages::kEnglish, english}, {Messages::kChinese, chinese}};
}

} // namespace

const QMap<QString, QHash<QString, QString>> &Messages::keys()
{
    // A function-local static is initialised on first use, and only once even if several threads
    // arrive together. The returned reference stays valid until the program's statics are
    // destroyed.
    static const QMap<QString, QHash<QString, QString>> table = buildKeys();
    return table;
}
