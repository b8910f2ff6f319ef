/*
 * Answers the style hint for the password character with the UTF-16 code of the given mask and
 * leaves every other hint to QProxyStyle.
 */
#include "view/desktop/term/dialogs/password_mask_style.h"

PasswordMaskStyle::PasswordMaskStyle(QChar mask, QObject *parent) : m_mask(mask)
{
    setParent(parent);
}

int PasswordMaskStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return m_mask.unicode();
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
