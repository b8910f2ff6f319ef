/*
 * Builds one of two layouts from the question: a plain one for a first-seen key, or a red warning
 * for a changed key. Both put the refuse button first and make it the default. The dialog's
 * finished signal then turns the result into a single call of the answer callback.
 */
#include "view/desktop/term/dialogs/host_key_dialog.h"

#include "view/common/material_icon.h"
#include "view/desktop/term/dialogs/wrapped_value.h"
#include "view/look/custom_app_theme.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kWarningIconSize = 28;

QLabel *wrappedLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

HostKeyDialog::HostKeyDialog(const HostKeyQuestion &question, Answered answered, QWidget *parent)
    : QuestionDialog((question.keyChanged() ? kChangedTitle : kTitle).toString(), parent)
{
    // Set in both branches, so the default and the focus can be given to it once below.
    QPushButton *refuse = nullptr;
    if (question.keyChanged()) {
        addChangedDetails(question);
        refuse = addButton(kRefuseText.toString(), false);
        // The application's style sheet fills buttons, so the red goes through one too.
        addButton(kReplaceText.toString(), true)->setStyleSheet(QStringLiteral("background: %1;").arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
    } else {
        body()->addWidget(wrappedLabel(kExplanation.toString().arg(question.serverText())));
        addDetails(question);
        body()->addWidget(wrappedLabel(kRememberNote.toString()));
        refuse = addButton(kRefuseText.toString(), false);
        addButton(kAcceptText.toString(), true);
    }
    // Pressing Enter straight away therefore refuses; accepting a key takes a deliberate choice.
    refuse->setDefault(true);
    refuse->setFocus();
    // The lambda is mutable because it empties its own copy of the callback. std::exchange clears
    // that copy before the call runs, so a second finished signal, even one raised from inside the
    // callback, finds nothing to call. Any result other than Accepted counts as a refusal.
    connect(this, &QDialog::finished, this, [answered = std::move(answered)](int result) mutable {
        if (answered)
            std::exchange(answered, nullptr)(result == QDialog::Accepted);
    });
}

void HostKeyDialog::addDetails(const HostKeyQuestion &question)
{
    auto *details = new QFormLayout;
    details->addRow(kKeyTypeLabel.toString(), new WrappedValue(question.keyType));
    details->addRow(kFingerprintLabel.toString(), new WrappedValue(question.fingerprint));
    body()->addLayout(details);
}

// Border, heading and icon use the same red, so the warning stands apart from the first-time
// question.
void HostKeyDialog::addChangedDetails(const HostKeyQuestion &question)
{
    const QColor red = QColor::fromRgba(CustomAppTheme::kRed);
    setPanelBorder(red);
    heading()->setStyleSheet(QStringLiteral("color: %1;").arg(red.name()));
    auto *warning = new QLabel;
    warning->setPixmap(MaterialIcon::pixmap(QStringLiteral("warning"), red, kWarningIconSize));
    // Keeps the icon level with the first line when the explanation wraps over several.
    warning->setAlignment(Qt::AlignTop);
    auto *explanation = new QHBoxLayout;
    explanation->addWidget(warning);
    // The stretch of 1 gives the text all the width the icon leaves.
    explanation->addWidget(wrappedLabel(kChangedExplanation.toString().arg(question.serverText())), 1);
    body()->addLayout(explanation);

    auto *details = new QFormLayout;
    details->addRow(kKeyTypeLabel.toString(), new WrappedValue(question.keyType));
    // A host may have several fingerprints accepted earlier; each goes on its own line.
    details->addRow(kPreviousLabel.toString(), new WrappedValue(question.previousFingerprints.join(u'\n')));
    details->addRow(kNewLabel.toString(), new WrappedValue(question.fingerprint));
    details->addRow(kFileLabel.toString(), new WrappedValue(question.knownHostsFile));
    body()->addLayout(details);
    body()->addWidget(wrappedLabel(kReplaceNote.toString()));
}
