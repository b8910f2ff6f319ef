/*
 * Puts the question with a cancel and a red confirm button, and hands the host's id to
 * HostServiceLogic once the dialog is accepted. Any other ending deletes nothing.
 */
#include "view/desktop/hosts/page/host_delete_dialog.h"

#include "core/common/locator.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/repository/save_failure.h"
#include "view/common/dialog_texts.h"
#include "view/look/custom_app_theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The shared DialogTexts strings are looked up in this dialog's context too, so their translations
// have to exist there; otherwise Qt shows the source text.
QString translated(const char *text)
{
    return QCoreApplication::translate("HostDeleteDialog", text);
}
} // namespace

HostDeleteDialog *HostDeleteDialog::ask(const QString &hostId, QWidget *parent)
{
    auto *dialog = new HostDeleteDialog(hostId, parent);
    dialog->start();
    return dialog;
}

HostDeleteDialog::HostDeleteDialog(const QString &hostId, QWidget *parent)
    : QuestionDialog(translated(kTitle), parent)
{
    body()->addWidget(new QLabel(translated(kQuestion)));
    addButton(translated(DialogTexts::kCancel), false)->setFlat(true);
    m_confirm = addButton(translated(DialogTexts::kConfirm), true);
    // The application's style sheet fills buttons, so the red goes through one too.
    m_confirm->setStyleSheet(QStringLiteral("background: %1;").arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
    // Only the id is captured, so the row that opened the dialog need not exist any more.
    connect(this, &QDialog::accepted, this,
            [hostId] { Locator::getOrPut<HostServiceLogic>().deleteHost(hostId, SaveFailure::told()); });
}
