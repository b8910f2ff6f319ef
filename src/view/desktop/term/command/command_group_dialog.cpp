#include "view/desktop/term/command/command_group_dialog.h"

#include "core/common/locator.h"
#include "core/common/time_format.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/repository/save_failure.h"
#include "view/common/dialog_texts.h"
#include "view/look/custom_app_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

CommandGroupDialog::CommandGroupDialog(std::shared_ptr<CommandGroupModel> group, QWidget *parent)
    : QuestionDialog(tr(group ? kEditTitle : kAddTitle), parent),
      m_group(std::move(group)),
      m_name(new QLineEdit),
      m_error(new QLabel(tr(kNameMissing)))
{
    if (m_group)
        m_name->setText(m_group->name);
    m_name->setPlaceholderText(tr(kNameLabel));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
    m_error->hide();
    body()->addWidget(new QLabel(tr(kNameLabel)));
    body()->addWidget(m_name);
    body()->addWidget(m_error);
    addButton(tr(DialogTexts::kCancel), false);
    m_save = addButton(tr(DialogTexts::kSave), true);
    disconnect(m_save, &QPushButton::clicked, this, nullptr);
    connect(m_save, &QPushButton::clicked, this, &CommandGroupDialog::save);
}

void CommandGroupDialog::save()
{
    // Any text passes, spaces alone too: names are kept as typed.
    const QString name = m_name->text();
    if (name.isEmpty()) {
        m_error->show();
        return;
    }
    CommandServiceLogic &service = Locator::getOrPut<CommandServiceLogic>();
    // The dialog stays open with the name when the write fails; until the store answers, a second click
    // would store a second group.
    m_save->setEnabled(false);
    const auto report = [dialog = QPointer(this)](Status stored) {
        SaveFailure::show(stored);
        if (!dialog)
            return;
        if (stored)
            dialog->accept();
        else
            dialog->m_save->setEnabled(true);
    };
    if (m_group) {
        // A copy, so the listed group keeps the stored name when the write fails.
        auto renamed = std::make_shared<CommandGroupModel>(*m_group);
        renamed->name = name;
        service.updateCommandGroup(renamed, report);
    } else {
        auto group = std::make_shared<CommandGroupModel>();
        group->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        group->name = name;
        group->createTime = TimeFormat::getCurrentTimeStr();
        service.addCommandGroup(group, report);
    }
}
