#pragma once

#include <QWidget>

class AiLogic;
class AiMessageList;
class QLineEdit;

// The assistant's conversation view inside the floating panel: its title, the messages and the
// input line, where Enter asks what was typed.
class AiPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView kTitle{u"Linux助手"};
    static constexpr QStringView kInputHint{u"请输入您的问题"};
    static constexpr int kTitlePixelSize = 16;
    static constexpr int kInputHeight = 45;
    static constexpr int kInputPixelSize = 14;
    static constexpr int kInputRadius = 10;
    static constexpr double kInputShade = 0.8;
    static constexpr int kRadius = 20;
    static constexpr int kMargin = 8;
    static constexpr int kInputMargin = 10;

    explicit AiPage(AiLogic &logic, QWidget *parent = nullptr);

    QLineEdit *input() const { return m_input; }
    AiMessageList *messages() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ask();

    AiLogic &m_logic;
    AiMessageList *m_list;
    QLineEdit *m_input;
};
