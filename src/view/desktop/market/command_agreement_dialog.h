/*
 * Declares the agreement dialog along with its wording and measures, from which the constructor
 * builds the content.
 */
#pragma once

#include "view/desktop/market/market_dialog.h"

// "命令下载协议": what a download of a shared command agrees to.
class CommandAgreementDialog : public MarketDialog
{
    Q_OBJECT
public:
    static constexpr QStringView kTitle{u"命令下载协议"};
    static constexpr QStringView kUnderstood{u"已了解"};
    // Each entry becomes a label of its own, in this order. The leading numbers are part of the
    // text and must be kept in sequence by hand.
    static constexpr QStringView kParagraphs[] = {
        u"1、本命令市场提供的所有命令和脚本均为开源或用户上传内容，我们不对其准确性、可靠性、完整性或适用性做出任何保证。用户在使用任何命令或脚本前，请务必进行充分的测试，并确保了解其工作原理及对系统可能产生的影响",
        u"2、用户因使用本市场中的命令或脚本而产生的任何数据丢失、系统损坏或其他任何形式的损失，均由用户自行承担，本市场及其运营者不承担任何责任。",
        u"3、我们鼓励用户在使用前仔细阅读命令或脚本的文档和说明，并在必要时寻求专业人士的帮助。如果用户发现任何命令或脚本存在错误、漏洞或其他问题，请及时向我们报告，以便我们采取相应措施。",
    };
    static constexpr int kTextWidth = 420;
    static constexpr int kTextHeight = 220;
    static constexpr double kTitleOpacity = 0.7;

    explicit CommandAgreementDialog(QWidget *parent);
};
