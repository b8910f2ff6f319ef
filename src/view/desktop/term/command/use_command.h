/*
 * Keeps a command together with its parameter list and the widgets built from them. Both are fixed
 * at construction, so showing another command takes a new widget. The accessors hand out the child
 * widgets without giving up their ownership.
 */
#pragma once

#include "core/model/command_model.h"

#include <QList>
#include <QWidget>

#include <memory>

class CommandCodeEditor;
class QLabel;
class QLineEdit;
class QPushButton;

// "命令发送窗口": the command's code with one field per parameter, sent to the current session
// or to every session.
class UseCommand : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "命令发送窗口";
    static constexpr char kParamsLabel[] = "命令参数: ";
    static constexpr char kSendCurrent[] = "发送到当前窗口";
    static constexpr char kSendAll[] = "发送到全部窗口";
    static constexpr double kWidthShare = 0.3;
    static constexpr double kHeightShare = 0.8;

    // For the command in CommandLogic::useCommand.
    explicit UseCommand(QWidget *parent = nullptr);

    static void showDialog();

    CommandCodeEditor *codeEditor() const { return m_code; }
    const QList<QLineEdit *> &fields() const { return m_fields; }
    QLabel *paramsLabel() const { return m_paramsLabel; }
    QPushButton *sendCurrentButton() const { return m_sendCurrent; }
    QPushButton *sendAllButton() const { return m_sendAll; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildFields();
    // Rewrites the editor from the stored code and the current field values; the command itself is
    // left unchanged.
    void substitute();
    void sendCurrent();
    void sendAll();

    // May be null when no command was chosen.
    std::shared_ptr<CommandModel> m_command;
    // A copy of the command's list, empty when the command has none.
    std::vector<StoreMap> m_params;
    CommandCodeEditor *m_code;
    QLabel *m_paramsLabel;
    // One field per entry of m_params, in the same order.
    QList<QLineEdit *> m_fields;
    QPushButton *m_sendCurrent;
    QPushButton *m_sendAll;
};
