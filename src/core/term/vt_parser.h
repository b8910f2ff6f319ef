#pragma once

#include "core/term/vt_params.h"

#include <cstdint>

// DEC ANSI state machine over code points. It only classifies: each input answers what to do with
// it, and the sequence's final character, intermediates and parameters stay readable until the
// next input. Strings (OSC, DCS, SOS, PM, APC) are consumed and dropped.
class VtParser
{
public:
    enum class Action : uint8_t { None, Print, Execute, EscDispatch, CsiDispatch };

    bool inGround() const { return m_state == State::Ground; }

    // Takes the run of parameter digits and ';' at the start of [p, end) while a CSI collects its
    // parameters, which is most of what sequences are made of; answers where the run ended.
    template <typename Char>
    const Char *feedParams(const Char *p, const Char *end)
    {
        if (m_state != State::CsiParam && m_state != State::CsiEntry)
            return p;
        const Char *start = p;
        for (; p != end && *p >= '0' && *p <= ';' && *p != ':'; ++p) {
            if (*p == ';')
                m_params.separator(false);
            else
                m_params.addDigit(*p - '0');
        }
        if (p != start)
            m_state = State::CsiParam;
        return p;
    }

    Action feed(char32_t c)
    {
        if (c == 0x1B) {
            enter(State::Escape);
            return Action::None;
        }
        if (c == 0x18 || c == 0x1A) {
            m_state = State::Ground;
            return Action::None;
        }
        if (c >= 0x80 && c <= 0x9F)
            return c1(c);
        switch (m_state) {
        case State::Ground:
            return c < 0x20 ? Action::Execute : (c == 0x7F ? Action::None : Action::Print);
        case State::Escape:
            return escape(c);
        case State::EscapeIntermediate:
            return escapeIntermediate(c);
        case State::CsiEntry:
        case State::CsiParam:
        case State::CsiIntermediate:
        case State::CsiIgnore:
            return csi(c);
        case State::OscString:
            if (c == 0x07)
                m_state = State::Ground;
            return Action::None;
        case State::DcsEntry:
            // The header runs up to its final character; the data after it is dropped.
            if (c >= 0x40 && c <= 0x7E)
                m_state = State::DcsPassthrough;
            return Action::None;
        case State::DcsPassthrough:
        case State::IgnoredString:
            return Action::None;
        }
        return Action::None;
    }

    char32_t finalChar() const { return m_final; }
    // The private marker of a CSI ('?', '>', '=', '<'), or 0.
    char marker() const { return m_marker; }
    // Up to two intermediate characters (0x20-0x2F), first in the low byte; 0 for none.
    uint16_t intermediates() const { return m_intermediates; }
    const VtParams &params() const { return m_params; }

private:
    enum class State : uint8_t {
        Ground, Escape, EscapeIntermediate,
        CsiEntry, CsiParam, CsiIntermediate, CsiIgnore,
        OscString, DcsEntry, DcsPassthrough, IgnoredString,
    };

    void enter(State state)
    {
        m_state = state;
        m_marker = 0;
        m_intermediates = 0;
        m_intermediateCount = 0;
        m_params.clear();
    }

    void collect(char32_t c)
    {
        if (m_intermediateCount < 2)
            m_intermediates |= uint16_t(c << (8 * m_intermediateCount));
        ++m_intermediateCount;
    }

    Action dispatch(Action action, char32_t c)
    {
        m_final = c;
        m_state = State::Ground;
        // More intermediates than we keep make the sequence unknown to every handler.
        return m_intermediateCount > 2 ? Action::None : action;
    }

    Action c1(char32_t c)
    {
        switch (c) {
        case 0x90:
            enter(State::DcsEntry);
            return Action::None;
        case 0x9B:
            enter(State::CsiEntry);
            return Action::None;
        case 0x9D:
            enter(State::OscString);
            return Action::None;
        case 0x98:
        case 0x9E:
        case 0x9F:
            enter(State::IgnoredString);
            return Action::None;
        case 0x9C:
            m_state = State::Ground;
            return Action::None;
        default:
            m_state = State::Ground;
            return Action::Execute;
        }
    }

    Action escape(char32_t c)
    {
        if (c < 0x20)
            return Action::Execute;
        if (c < 0x30) {
            collect(c);
            m_state = State::EscapeIntermediate;
            return Action::None;
        }
        switch (c) {
        case '[':
            enter(State::CsiEntry);
            return Action::None;
        case ']':
            enter(State::OscString);
            return Action::None;
        case 'P':
            enter(State::DcsEntry);
            return Action::None;
        case 'X':
        case '^':
        case '_':
            enter(State::IgnoredString);
            return Action::None;
        case 0x7F:
            return Action::None;
        default:
            return c < 0x7F ? dispatch(Action::EscDispatch, c) : Action::None;
        }
    }

    Action escapeIntermediate(char32_t c)
    {
        if (c < 0x20)
            return Action::Execute;
        if (c < 0x30) {
            collect(c);
            return Action::None;
        }
        return c < 0x7F ? dispatch(Action::EscDispatch, c) : Action::None;
    }

    Action csi(char32_t c)
    {
        if (c < 0x20)
            return Action::Execute;
        if (c >= 0x40 && c <= 0x7E) {
            if (m_state == State::CsiIgnore) {
                m_state = State::Ground;
                return Action::None;
            }
            return dispatch(Action::CsiDispatch, c);
        }
        if (m_state == State::CsiIgnore || c >= 0x7F)
            return Action::None;
        if (c < 0x30) {
            collect(c);
            m_state = State::CsiIntermediate;
            return Action::None;
        }
        if (m_state == State::CsiIntermediate) {
            m_state = State::CsiIgnore;
            return Action::None;
        }
        param(c);
        return Action::None;
    }

    // Digits, ';' and ':' build parameters; a marker is taken only as the first character.
    void param(char32_t c)
    {
        if (c >= '0' && c <= '9')
            m_params.addDigit(int(c - '0'));
        else if (c == ';' || c == ':')
            m_params.separator(c == ':');
        else if (m_state == State::CsiEntry)
            m_marker = char(c);
        else
            m_state = State::CsiIgnore;
        if (m_state == State::CsiEntry)
            m_state = State::CsiParam;
    }

    VtParams m_params;
    State m_state = State::Ground;
    char32_t m_final = 0;
    uint16_t m_intermediates = 0;
    int m_intermediateCount = 0;
    char m_marker = 0;
};
