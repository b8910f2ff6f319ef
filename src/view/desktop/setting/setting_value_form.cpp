/*
 * Edits one setting in a glass dialog: open() builds the form and shows it, and the confirm button
 * or the return key leads to confirm(). There the text becomes a StoreValue according to the
 * setting's type and goes to the config service under the setting's name. The form closes itself
 * through its window, either at once or after the write has succeeded.
 */
#include "view/desktop/setting/setting_value_form.h"

#include "core/common/locator.h"
#include "core/logic/config/config_number.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/config/config_value_text.h"
#include "core/logic/repository/save_failure.h"
#include "view/common/glass_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SettingValueForm::SettingValueForm(std::shared_ptr<ConfigItem> item, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_field(new QLineEdit)
{
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(QString::fromUtf16(kTitlePrefix) + m_item->tips);
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPixelSize(16);
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    // The number dialog's label is looked up, the text dialog's is not.
    const bool number = m_item->type == QLatin1String("number");
    auto *label = new QLabel(number ? tr(kFieldLabel) : QString::fromUtf8(kFieldLabel));
    column->addWidget(label);
    m_field->setText(ConfigValueText::of(m_item->value));
    column->addWidget(m_field);
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QString::fromUtf16(kCancel));
    auto *confirmButton = new QPushButton(QString::fromUtf16(kConfirm));
    confirmButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirmButton);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &SettingValueForm::closeDialog);
    connect(confirmButton, &QPushButton::clicked, this, &SettingValueForm::confirm);
    connect(m_field, &QLineEdit::returnPressed, this, &SettingValueForm::confirm);
}

void SettingValueForm::open(const std::shared_ptr<ConfigItem> &item)
{
    // Created without a parent, since showNewDialog() receives it as the content to show.
    auto *form = new SettingValueForm(item);
    GlassDialog::showNewDialog(false, form, kWidth, kHeight);
    form->field()->setFocus();
    // With the old value selected, the first key typed replaces it.
    form->field()->selectAll();
}

void SettingValueForm::confirm()
{
    std::optional<StoreValue> value;
    if (m_item->type == QLatin1String("number")) {
        // Text that does not parse leaves value empty, and the form then closes without storing
        // anything. In the other branch the text is taken as it is, an empty one included.
        if (const std::optional<qint64> number = ConfigNumber::parse(m_field->text()))
            value = StoreValue(*number);
    } else {
        value = StoreValue(m_field->text());
    }
    if (!value)
        return closeDialog();
    // The form stays open with the value when the write fails.
    Locator::get<ConfigServiceLogic>().updateConfig(m_item->name, *value, SaveFailure::told([form = QPointer(this)](Status stored) {
        // The answer may come after the user has cancelled and the form is gone; the QPointer is
        // null then and nothing is touched.
        if (stored && form)
            form->closeDialog();
    }));
}

void SettingValueForm::closeDialog()
{
    // window() is the form itself when it has no enclosing window, so a form shown outside a
    // dialog is left open.
    if (QWidget *dialog = window(); dialog != this)
        dialog->close();
}
