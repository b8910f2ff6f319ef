/*
 * Asks for the name, pattern and colour of a highlight rule and passes the result to the highlight
 * service. Both entry points end in show(), which opens the frame and then puts the focus in the
 * name field. Whether m_editing is set decides the titles, the initial texts and whether save()
 * reuses the rule's id or makes a new one.
 */
#include "view/desktop/term/highlight/highlight_edit_dialog.h"

#include "core/common/locator.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/repository/save_failure.h"
#include "view/common/dialog_texts.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>

HighlightEditDialog *HighlightEditDialog::showAdd()
{
    return show(new HighlightEditDialog(nullptr));
}

HighlightEditDialog *HighlightEditDialog::showEdit(const HighlightModel &rule)
{
    // The dialog works from its own copy, so the caller's rule may change or go away while it is
    // open.
    return show(new HighlightEditDialog(std::make_shared<const HighlightModel>(rule)));
}

HighlightEditDialog *HighlightEditDialog::show(HighlightEditDialog *dialog)
{
    dialog->FormDialogFrame::showDialog(kWidth);
    dialog->m_name->setFocus();
    return dialog;
}

// The base initialiser tests the parameter, which is still intact there: the base is built before
// m_editing takes the pointer by move.
HighlightEditDialog::HighlightEditDialog(std::shared_ptr<const HighlightModel> editing)
    : FormDialogFrame(tr(editing ? kEditTitle : kAddTitle), tr(editing ? DialogTexts::kSave : kAdd))
    , m_editing(std::move(editing))
    , m_name(new QLineEdit)
    , m_regex(new QLineEdit)
    , m_color(new QLineEdit)
{
    addField(tr(kNameLabel), m_name);
    addField(tr(kRegexLabel), m_regex);
    addField(tr(kColorLabel), m_color);
    if (m_editing) {
        m_name->setText(m_editing->name);
        m_regex->setText(m_editing->regex);
        m_color->setText(m_editing->color);
    }
    connect(confirmButton(), &QPushButton::clicked, this, &HighlightEditDialog::save);
}

// An edit keeps the rule's id and time of adding, so the repository replaces the stored rule.
void HighlightEditDialog::save()
{
    auto rule = std::make_shared<HighlightModel>();
    rule->id = m_editing ? m_editing->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    rule->createdAt = m_editing ? m_editing->createdAt : QDateTime::currentDateTime();
    rule->name = m_name->text();
    rule->regex = m_regex->text();
    rule->color = m_color->text();
    Locator::getOrPut<HighlightServiceLogic>().addHighlight(std::move(rule), SaveFailure::toldThen(closeWhenStored()));
}
