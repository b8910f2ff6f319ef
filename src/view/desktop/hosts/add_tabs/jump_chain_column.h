#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class AddState;
class ChainEntry;
class ChainList;
class HostJumpState;
class HostModel;
class HostServiceLogic;
class QLabel;
class QVBoxLayout;

// The jump tab's right column: the chain's hops in order, the hop count and the target, each
// with its measured latency.
class JumpChainColumn : public QWidget
{
public:
    static constexpr int kHopCountGap = 32;
    static constexpr char kPlaceholderName[] = "当前主机";

    JumpChainColumn(HostJumpState &jump, AddState &form, QWidget *parent = nullptr);

    ChainList *hops() const { return m_hops; }
    QLabel *hopCount() const { return m_hopCount; }
    ChainEntry *target() const { return m_target; }

private:
    void rebuild();
    void showLatencies();
    std::shared_ptr<HostModel> targetHost() const;
    ChainEntry *entryFor(const std::shared_ptr<HostModel> &host, bool target);
    QList<ChainEntry *> entries() const;

    HostJumpState &m_jump;
    AddState &m_form;
    HostServiceLogic &m_hostService;
    ChainList *m_hops;
    QLabel *m_hopCount;
    QVBoxLayout *m_targetSlot;
    ChainEntry *m_target = nullptr;
};
