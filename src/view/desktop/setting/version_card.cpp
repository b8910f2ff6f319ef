/*
 * Builds two rows, one that asks ConfigsLogic to check for an update and one that opens the
 * feedback page through ExternalOpen.
 */
#include "view/desktop/setting/version_card.h"

#include "core/common/error_hook.h"
#include "core/common/external_open.h"
#include "core/logic/configs/configs_logic.h"
#include "view/desktop/setting/titled_row.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &text)
{
    auto *made = new QPushButton(text);
    made->setCursor(Qt::PointingHandCursor);
    return made;
}

} // namespace

VersionCard::VersionCard(ConfigsLogic &logic, const QString &version, QWidget *parent) : TitledCard(tr(kTitle), parent)
{
    QPushButton *check = button(tr(kCheck));
    // Holds a reference to the logic, which therefore has to live as long as this card can be
    // clicked.
    connect(check, &QPushButton::clicked, this, [&logic] { logic.checkUpdate(true); });
    content()->addWidget(new TitledRow(QString::fromUtf16(kVersionTitle), version, check));
    QPushButton *feedback = button(tr(kFeedbackButton));
    connect(feedback, &QPushButton::clicked, this, [] {
        // A page that cannot be opened is reported through the error hook; the card itself does
        // not change.
        if (const Status opened = ExternalOpen::openUrl(QString(kFeedbackUrl)); !opened)
            ErrorHook::report(opened.error());
    });
    content()->addWidget(new TitledRow(tr(kFeedbackTitle), tr(kFeedbackText), feedback));
}
