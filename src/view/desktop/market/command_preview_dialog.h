#pragma once

#include "view/desktop/market/market_dialog.h"

class QsciScintilla;

// "命令预览": a shared command's text, read-only, with bash colours, line numbers and fold marks.
class CommandPreviewDialog : public MarketDialog
{
    Q_OBJECT
public:
    static constexpr QStringView kTitle{u"命令预览"};
    static constexpr QStringView kClose{u"关闭"};
    static constexpr int kWidth = 600;
    static constexpr int kMaxCodeHeight = 400;
    static constexpr int kPixelSize = 16;

    CommandPreviewDialog(const QString &content, QWidget *parent);

    QsciScintilla *code() const { return m_code; }

private:
    QsciScintilla *m_code;
};
