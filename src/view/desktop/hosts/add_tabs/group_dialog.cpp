/*
 * Asks for a group's name and colour. The name stays in its field until the opener reads it, while
 * the colour goes straight into the shared state.
 */
#include "view/desktop/hosts/add_tabs/group_dialog.h"

#include "view/common/color_picker.h"
#include "view/common/dialog_texts.h"
#include "view/desktop/hosts/groups_content_state.h"

#include <QLineEdit>

GroupDialog::GroupDialog(Mode mode, GroupsContentState &state, const QString &name, QWidget *parent)
    : FormDialogFrame(tr(mode == Mode::Add ? kAddTitle : kEditTitle),
                      tr(mode == Mode::Add ? kAddText : DialogTexts::kSave), parent)
    , m_name(new QLineEdit(name))
    , m_picker(new ColorPicker(state.currentColor.value()))
{
    m_picker->setHexFieldVisible(mode == Mode::Add);
    addField(tr(kNameLabel), m_name);
    addWidget(m_picker);
    // Written at each pick, not on confirm, so cancelling does not bring back the earlier colour.
    // The state is held by reference and must outlive the picker.
    connect(m_picker, &ColorPicker::colorPicked, this, [&state](QRgb argb) { state.currentColor.set(argb); });
}
