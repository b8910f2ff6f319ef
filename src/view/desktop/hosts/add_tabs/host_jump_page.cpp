/*
 * Puts the host column and the chain column side by side. Both work on the same m_jump and the
 * same form, so a change made through one can show in the other.
 */
#include "view/desktop/hosts/add_tabs/host_jump_page.h"

#include "view/desktop/hosts/add_tabs/jump_chain_column.h"
#include "view/desktop/hosts/add_tabs/jump_host_column.h"

#include <QHBoxLayout>

HostJumpPage::HostJumpPage(AddState &form, QWidget *parent)
    : QWidget(parent)
    , m_jump(form)
    , m_hostColumn(new JumpHostColumn(m_jump, form))
    , m_chainColumn(new JumpChainColumn(m_jump, form))
{
    auto *chain = new QHBoxLayout;
    chain->setContentsMargins(kChainMargin, kChainMargin, kChainMargin, kChainMargin);
    chain->addWidget(m_chainColumn);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_hostColumn);
    // The stretch gives spare width to the chain.
    row->addLayout(chain, 1);
}
