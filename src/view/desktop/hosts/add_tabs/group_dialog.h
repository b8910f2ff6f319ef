#pragma once

#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"

class ColorPicker;
class GroupsContentState;
class QLineEdit;

// The add or edit dialog of a host group: its name and its colour. Every colour picked is
// kept in the tab's state, so the next dialog starts from it.
class GroupDialog : public FormDialogFrame
{
    Q_OBJECT
public:
    static constexpr char kAddTitle[] = "添加分组";
    static constexpr char kEditTitle[] = "编辑分组";
    static constexpr char kNameLabel[] = "分组名称";
    static constexpr int kWidth = 360;

    enum class Mode { Add, Edit };

    GroupDialog(Mode mode, GroupsContentState &state, const QString &name, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    ColorPicker *picker() const { return m_picker; }

private:
    QLineEdit *m_name;
    ColorPicker *m_picker;
};
