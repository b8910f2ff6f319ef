#include "view/desktop/sync/cloud_delete_dialog.h"

#include "view/common/dialog_texts.h"
#include "view/look/custom_app_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CloudDeleteDialog::CloudDeleteDialog(QWidget *parent) : QuestionDialog(tr(kTitle), parent)
{
    body()->addWidget(new QLabel(tr(kQuestion)));
    addButton(tr(DialogTexts::kCancel), false)->setFlat(true);
    m_delete = addButton(tr(kDelete), true);
    // The application's style sheet fills buttons, so the red goes through one too.
    m_delete->setStyleSheet(QStringLiteral("background: %1;").arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
}
