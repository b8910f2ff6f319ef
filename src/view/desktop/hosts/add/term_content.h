#pragma once

#include <QWidget>

class AddLogic;
class HintComboBox;

// The host editor's tab "终端设置": the terminal character encoding of the form.
class TermContent : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "终端设置";
    static constexpr char kEncodingLabel[] = "终端编码";
    static constexpr char kEncodingHint[] = "请选择终端编码分组";

    explicit TermContent(AddLogic &logic, QWidget *parent = nullptr);

    HintComboBox *encodingBox() const { return m_encoding; }

private:
    HintComboBox *m_encoding;
};
