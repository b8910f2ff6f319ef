#pragma once

#include "core/logic/config/config_key.h"

#include <QString>

class TermLogic;

// The terminal font size kept in the setting term_font_size, which TermState.fontSize follows.
class TermFontSetting
{
public:
    static inline const QString kName = QString::fromLatin1(config_key::termFontSize.name);
    static inline const QString kNotANumber = QStringLiteral("term_font_size is not a number");

    explicit TermFontSetting(TermLogic &logic) : m_logic(&logic) {}

    // Takes the stored size; one that is no number is reported and changes nothing.
    void load() const;
    // One pixel up or down from the stored size (not from the size on screen), never below the
    // smallest size that lays out; stored back as a decimal number.
    void step(int delta) const;

private:
    TermLogic *m_logic;
};
