#pragma once

#include "view/desktop/hosts/add_tabs/outlined_card.h"

class HostModel;

// One stored host offered for the chain: a dot, the name and the address, in blue while the
// host is chained.
class JumpHostEntry : public OutlinedCard
{
    Q_OBJECT
public:
    JumpHostEntry(const HostModel &host, bool chained, QWidget *parent = nullptr);

    bool isChained() const { return m_chained; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_chained;
};
