#pragma once

#include "view/desktop/market/market_dialog.h"

class CommandCodeEditor;

// "命令预览": a shared command's text, read-only, in the command views' bash colours at text size 16,
// with line numbers and fold marks.
class CommandPreviewDialog : public MarketDialog
{
    Q_OBJECT
public:
    static constexpr QStringView kTitle{u"命令预览"};
    static constexpr QStringView kClose{u"关闭"};
    static constexpr int kWidth = 600;
    static constexpr int kMaxCodeHeight = 400;
    static constexpr int kLineNumberWidth = 40;
    static constexpr int kPixelSize = 16;

    CommandPreviewDialog(const QString &content, QWidget *parent);

    CommandCodeEditor *code() const { return m_code; }

private:
    CommandCodeEditor *m_code;
};
