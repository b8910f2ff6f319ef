/*
 * Pins the exact lines SerialTexts builds for the terminal, closing CR LF included, by comparing
 * each result with a literal.
 */
#include "core/serial/serial_texts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(SerialTexts, TerminalLinesReadAsTheUserExpects)
{
    // The error code picks the text: 2 names the port, while 5, 13 and 16 share one line about a
    // busy port or missing rights. 22 has no wording of its own, so its line shows the number.
    const std::vector<std::pair<QString, QString>> cases = {
        {SerialTexts::emptyPortName(), u"串口参数无效（comPort 为空）\r\n"_qs},
        {SerialTexts::openFailed(2, u"COM7"_qs),
         u"无法打开串口: 系统找不到指定的串口（可能端口[COM7]不存在或被占用）\r\n"_qs},
        {SerialTexts::openFailed(5, u"COM7"_qs), u"无法打开串口: 串口被占用或权限不足\r\n"_qs},
        // Linux says EACCES or EBUSY where Windows says 5.
        {SerialTexts::openFailed(13, u"COM7"_qs), u"无法打开串口: 串口被占用或权限不足\r\n"_qs},
        {SerialTexts::openFailed(16, u"COM7"_qs), u"无法打开串口: 串口被占用或权限不足\r\n"_qs},
        {SerialTexts::openFailed(22, u"COM7"_qs), u"无法打开串口: 串口打开失败，错误码: 22\r\n"_qs},
        {SerialTexts::connected(u"COM3"_qs, 9600), u"串口已连接: COM3 (9600)\r\n"_qs},
        {SerialTexts::setupFailed(u"e"_qs), u"串口初始化失败: e\r\n"_qs},
        {SerialTexts::decodeFailed(u"e"_qs), u"串口数据解码失败: e\r\n"_qs},
        {SerialTexts::readFailed(u"e"_qs), u"串口读取异常: e\r\n"_qs},
        {SerialTexts::disconnected(), u"串口连接已断开\r\n"_qs},
        {SerialTexts::writeFailed(u"e"_qs), u"串口写入失败: e\r\n"_qs},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}
