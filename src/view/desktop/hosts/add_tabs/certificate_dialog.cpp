/*
 * Collects a key's name, text and passphrase in three fields laid out by the base frame. The mode
 * picks the title, the button text and the passphrase label. Storing is left to whoever connects
 * the confirm button and reads fields().
 */
#include "view/desktop/hosts/add_tabs/certificate_dialog.h"

#include "view/common/dialog_texts.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// The field's padding and border around its lines.
constexpr int kKeyFrame = 24;
constexpr int kNotePixels = 12;
}

CertificateDialog::CertificateDialog(Mode mode, const CertificateContentState::Fields &fields, bool unreadable,
                                     QWidget *parent)
    : FormDialogFrame(tr(mode == Mode::Add ? kAddTitle : kEditTitle),
                      tr(mode == Mode::Add ? kAddText : DialogTexts::kSave), parent)
    , m_name(new QLineEdit(fields.name))
    , m_key(new QPlainTextEdit(fields.privateKey))
    , m_password(new QLineEdit(fields.password))
{
    // Room for kKeyLines lines plus the frame: at a line spacing of 16 that is 16 * 8 + 24 = 152
    // pixels.
    m_key->setFixedHeight(m_key->fontMetrics().lineSpacing() * kKeyLines + kKeyFrame);
    // Without wrapping, the line breaks on screen are the ones in the text.
    m_key->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_password->setEchoMode(QLineEdit::Password);
    addField(tr(kNameLabel), m_name);
    addField(tr(kKeyLabel), m_key);
    addField(tr(mode == Mode::Add ? kOptionalPasswordLabel : kPasswordLabel), m_password);
    if (!unreadable)
        return;
    QLabel *note = TabLabel::make(tr(kUnreadableText), kNotePixels, QFont::Normal, QColor::fromRgba(CustomAppTheme::kRed));
    // The object name is the untranslated text, so the note can be found by it in any language.
    note->setObjectName(QString::fromUtf8(kUnreadableText));
    note->setWordWrap(true);
    addWidget(note);
}

CertificateContentState::Fields CertificateDialog::fields() const
{
    return {m_name->text(), m_key->toPlainText(), m_password->text()};
}

