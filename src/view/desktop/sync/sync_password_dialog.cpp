/*
 * Stacks two labelled password fields in an area of fixed height and hands out both texts, as
 * typed, through entry() after the dialog has ended.
 */
#include "view/desktop/sync/sync_password_dialog.h"

#include "view/common/dialog_texts.h"
#include "view/desktop/sync/sync_password_field.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The box has no parent yet; the layout it is added to gives it one, and the field goes along as
// its child.
QWidget *labelled(const QString &label, SyncPasswordField *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(label));
    column->addWidget(field);
    return box;
}
} // namespace

SyncPasswordDialog::SyncPasswordDialog(QWidget *parent)
    : QuestionDialog(tr(kTitle), parent)
    , m_password(new SyncPasswordField(tr(kHint)))
    , m_repeat(new SyncPasswordField(tr(kRepeatHint)))
{
    auto *area = new QWidget;
    area->setFixedHeight(kAreaHeight);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFieldGap);
    column->addWidget(labelled(tr(kLabel), m_password));
    column->addWidget(labelled(tr(kRepeatLabel), m_repeat));
    // Takes up the spare height, so both fields stay together at the top.
    column->addStretch();
    body()->addWidget(area);
    addButton(tr(DialogTexts::kCancel), false)->setFlat(true);
    m_confirm = addButton(tr(DialogTexts::kConfirm), true);
    setClosedByClickBeside(false);
}

CloudSync::PasswordEntry SyncPasswordDialog::entry() const
{
    // QDialog starts with the result Rejected, so reading before the end gives the empty entry
    // too.
    if (result() != QDialog::Accepted)
        return {};
    return {m_password->text(), m_repeat->text()};
}
