#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TermLogic;

// The terminal font size kept in the setting term_font_size, which TermState.fontSize follows.
class TermFontSetting
{
public:
    static inline const QString kName = QStringLiteral("term_font_size");
    static inline const QString kNotANumber = QStringLiteral("term_font_size is not a number");

    // Called once TermState.fontSize holds the new size, to restyle a mounted view.
    using Applied = std::function<void()>;

    explicit TermFontSetting(TermLogic &logic) : m_logic(&logic) {}

    // Takes the stored size; a missing record leaves the size as it is.
    void load(QObject *context, Applied applied) const;
    // One pixel up or down from the stored size (not from the size on screen), never below the
    // smallest size that lays out; stored back as a decimal number.
    void step(int delta, Applied applied) const;

private:
    TermLogic *m_logic;
};
