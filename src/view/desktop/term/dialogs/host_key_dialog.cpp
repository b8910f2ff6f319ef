#include "view/desktop/term/dialogs/host_key_dialog.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QLabel *wrappedLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QLabel *valueLabel(const QString &text)
{
    auto *label = new QLabel(text);
    // As large as the texts beside it: the system's fixed font is often smaller.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont plain = label->font();
    if (plain.pixelSize() > 0)
        mono.setPixelSize(plain.pixelSize());
    else
        mono.setPointSizeF(plain.pointSizeF());
    label->setFont(mono);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

HostKeyDialog::HostKeyDialog(const HostKeyQuestion &question, Answered answered, QWidget *parent)
    : QuestionDialog(kTitle.toString(), parent)
{
    body()->addWidget(wrappedLabel(kExplanation.toString().arg(serverText(question))));
    addDetails(question);
    body()->addWidget(wrappedLabel(kRememberNote.toString()));
    addButton(kRefuseText.toString(), false)->setFocus();
    addButton(kAcceptText.toString(), true);
    connect(this, &QDialog::finished, this, [answered = std::move(answered)](int result) mutable {
        if (answered)
            std::exchange(answered, nullptr)(result == QDialog::Accepted);
    });
}

void HostKeyDialog::addDetails(const HostKeyQuestion &question)
{
    auto *details = new QFormLayout;
    details->addRow(kKeyTypeLabel.toString(), valueLabel(question.keyType));
    details->addRow(kFingerprintLabel.toString(), valueLabel(question.fingerprint));
    body()->addLayout(details);
}

QString HostKeyDialog::serverText(const HostKeyQuestion &question)
{
    const QString address = question.address.contains(u':') ? u'[' + question.address + u']' : question.address;
    return address + u':' + QString::number(question.port);
}
