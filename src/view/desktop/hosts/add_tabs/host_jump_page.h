#pragma once

#include "view/desktop/hosts/host_jump_state.h"

#include <QWidget>

class AddState;
class JumpChainColumn;
class JumpHostColumn;

// The host editor's tab "跳板机": stored hosts on the left, the form's jump chain on the right.
class HostJumpPage : public QWidget
{
public:
    static constexpr int kChainMargin = 24;

    explicit HostJumpPage(AddState &form, QWidget *parent = nullptr);

    JumpHostColumn *hostColumn() const { return m_hostColumn; }
    JumpChainColumn *chainColumn() const { return m_chainColumn; }

private:
    HostJumpState m_jump;
    JumpHostColumn *m_hostColumn;
    JumpChainColumn *m_chainColumn;
};
