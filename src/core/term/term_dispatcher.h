#pragma once

#include "core/term/vt_parser.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class TermScreen;

// What each control function means: C0 and C1 controls, escape and CSI sequences turned into
// screen operations, modes and replies.
class TermDispatcher
{
public:
    using Reply = std::function<void(QByteArrayView)>;

    TermDispatcher(TermScreen &screen, Reply reply);

    void execute(char32_t control);
    void escape(const VtParser &parser);
    void csi(const VtParser &parser);

private:
    void csiPlain(char32_t final, const VtParams &params);
    void csiPrivate(char32_t final, const VtParams &params);
    void csiIntermediate(const VtParser &parser);
    void setMode(const VtParams &params, bool on);
    void setPrivateMode(const VtParams &params, bool on);
    void statusReport(int which, bool decPrivate);

    TermScreen &m_screen;
    Reply m_reply;
};
