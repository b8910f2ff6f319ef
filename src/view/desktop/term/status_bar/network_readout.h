#pragma once

#include "view/desktop/term/status_bar/status_bar_item.h"

#include <memory>

class QLabel;
class TermModel;

// The sending and receiving rates of the session's chosen interface, each after an arrow in the primary
// colour. It observes only the network sample and the choice; pressing it opens the interface chooser.
class NetworkReadout : public StatusBarItem
{
    Q_OBJECT
public:
    static constexpr int kRateWidth = 70;

    explicit NetworkReadout(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    QLabel *sending() const { return m_sending; }
    QLabel *receiving() const { return m_receiving; }

private:
    void follow();
    void followPalette() override;

    std::shared_ptr<TermModel> m_session;
    QLabel *m_up;
    QLabel *m_sending;
    QLabel *m_down;
    QLabel *m_receiving;
};
