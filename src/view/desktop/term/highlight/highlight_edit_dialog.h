#pragma once

#include "core/model/highlight_model.h"
#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"

#include <memory>

class QLineEdit;

// "添加高亮" and "编辑高亮": name, pattern and colour as text, stored as typed (nothing is checked).
// The confirm button hands the rule to the repository without waiting and closes the dialog, so
// nothing of it outlives the page that opened it.
class HighlightEditDialog : public FormDialogFrame
{
    Q_OBJECT
public:
    static constexpr char kAddTitle[] = "添加高亮";
    static constexpr char kEditTitle[] = "编辑高亮";
    static constexpr char kAdd[] = "添加";
    static constexpr char kNameLabel[] = "高亮名称";
    static constexpr char kRegexLabel[] = "高亮正则";
    static constexpr char kColorLabel[] = "高亮颜色（如 #FF5733）";
    static constexpr int kWidth = 400;

    // Returns at once; the dialog deletes itself once closed.
    static HighlightEditDialog *showAdd();
    static HighlightEditDialog *showEdit(const HighlightModel &rule);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *regexField() const { return m_regex; }
    QLineEdit *colorField() const { return m_color; }

private:
    // Without a rule it adds one.
    HighlightEditDialog(std::shared_ptr<const HighlightModel> editing);
    void save();
    static HighlightEditDialog *show(HighlightEditDialog *dialog);

    const std::shared_ptr<const HighlightModel> m_editing;
    QLineEdit *m_name;
    QLineEdit *m_regex;
    QLineEdit *m_color;
};
