/*
 * Stacks a bold title, an optional text, an optional name field, a hidden failure line and two
 * buttons. Confirming emits the field's text and leaves the dialog open; the receiver then closes
 * it or calls showFailure to fill the hidden line.
 */
#include "view/desktop/term/sftp/sftp_ask_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMinimumWidth = 320;
}

SftpAskDialog::SftpAskDialog(const Texts &texts, QWidget *parent) : QDialog(parent)
{
    // Closing also deletes the dialog, so a pointer kept by the caller must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts.title);
    setMinimumWidth(kMinimumWidth);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(texts.title, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    layout->addWidget(title);
    if (!texts.text.isEmpty()) {
        auto *text = new QLabel(texts.text, this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    if (!texts.fieldHint.isEmpty()) {
        m_field = new QLineEdit(this);
        m_field->setPlaceholderText(texts.fieldHint);
        layout->addWidget(m_field);
    }
    m_failure = new QLabel(this);
    m_failure->setWordWrap(true);
    // Plain text keeps QLabel from taking a reason that contains tags for rich text.
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setStyleSheet(QStringLiteral("color: #F44336;"));
    m_failure->hide();
    layout->addWidget(m_failure);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(texts.cancel, this);
    m_confirm = new QPushButton(texts.confirm, this);
    m_confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // Without a field hint there is no field, and the signal carries an empty string.
    connect(m_confirm, &QPushButton::clicked, this, [this] { emit confirmed(m_field ? m_field->text() : QString()); });
    if (m_field)
        m_field->setFocus();
}

void SftpAskDialog::showFailure(const QString &why)
{
    m_failure->setText(why);
    // An empty reason hides the line again, which clears an earlier failure.
    m_failure->setVisible(!why.isEmpty());
}
