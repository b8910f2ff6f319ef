/*
 * Declares the form for one command. The fields are reachable through getters, while loading and
 * saving stay private: the form loads itself on construction and saves on its button. What it
 * edits is not passed in but read from the shared CommandLogic.
 */
#pragma once

#include "core/storage/store_value.h"

#include <QWidget>

#include <vector>

class CommandCodeEditor;
class CommandLogic;
class ParamChips;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The command form: name, group and code, the parameters found in the code, and saving.
class CommandInfo : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kHeading[] = "基本信息";
    static constexpr char kNameLabel[] = "命令名称";
    static constexpr char kNameMissing[] = "请输入命令名称";
    static constexpr char kGroupLabel[] = "所属分组";
    // Seen when no entry is selected, as for a command whose group is no longer in the list.
    static constexpr char kGroupHint[] = "请选择分组";
    static constexpr char kDefaultGroup[] = "默认分组";
    static constexpr char kParamsLabel[] = "命令参数: ";
    static constexpr char kParamHint[] = "命令参数可使用: ";
    static constexpr char kExampleHint[] = "例如: ";
    // Fills the editor for a new command and shows a placeholder in use.
    static constexpr char kDefaultCode[] = "ps -rf | grep {[$进程名称]}";

    explicit CommandInfo(QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    QComboBox *groupField() const { return m_group; }
    CommandCodeEditor *codeEditor() const { return m_code; }
    ParamChips *chips() const { return m_chips; }
    QWidget *paramsArea() const { return m_paramsArea; }
    QPushButton *saveButton() const { return m_save; }
    const std::vector<StoreMap> &params() const { return m_params; }

    // Does not touch the editor: called with other text than the editor holds, it leaves
    // parameters that save() would store beside code they do not match.
    void extractSpecialParams(const QString &code);

private:
    QWidget *buildHints();
    void loadForm();
    void save();

    CommandLogic &m_logic;
    QLineEdit *m_name;
    QLabel *m_nameError;
    QComboBox *m_group;
    CommandCodeEditor *m_code;
    QWidget *m_paramsArea;
    ParamChips *m_chips;
    QPushButton *m_save;
    // Found in the code by extractSpecialParams() and written to the command by save().
    std::vector<StoreMap> m_params;
};
