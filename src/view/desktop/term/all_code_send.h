#pragma once

#include <QWidget>

class CommandCodeEditor;
class QToolButton;

// Send to all: a command field whose text, with Enter, goes to every open session of both panes.
// It stays open after sending, empty, for the next command.
class AllCodeSend : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kNotice[] = "批命令将发送上述命令至所有活动窗口";
    static constexpr int kDialogWidth = 500;
    static constexpr int kDialogHeight = 350;
    static constexpr int kContentHeight = 300;
    static constexpr int kLines = 11;

    explicit AllCodeSend(QWidget *parent = nullptr);

    // In the shared dialog panel over the active window.
    static void showDialog();

    CommandCodeEditor *codeField() const { return m_code; }
    QToolButton *sendButton() const { return m_send; }

private:
    void send();

    CommandCodeEditor *m_code;
    QToolButton *m_send;
};
