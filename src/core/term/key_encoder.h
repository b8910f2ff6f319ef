#pragma once

#include "core/term/term_key.h"

#include <QByteArray>

struct TermModes;

// Keys and typed characters with Ctrl/Alt/Shift to the bytes xterm sends in the current modes.
class KeyEncoder
{
public:
    explicit KeyEncoder(const TermModes &modes) : m_modes(modes) {}

    // Empty when the key sends nothing.
    QByteArray key(TermKey key, TermModifiers modifiers) const;
    QByteArray character(char32_t ch, TermModifiers modifiers) const;

private:
    QByteArray editingKey(TermKey key, TermModifiers modifiers) const;
    QByteArray keypad(TermKey key, TermModifiers modifiers) const;

    const TermModes &m_modes;
};
