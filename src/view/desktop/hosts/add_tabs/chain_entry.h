#pragma once

#include "view/desktop/hosts/add_tabs/hop_latency.h"
#include "view/desktop/hosts/add_tabs/outlined_card.h"

class HostModel;
class IconButton;
class QLabel;

// One entry of the jump chain's column: a hop, which can be removed, or the target.
class ChainEntry : public OutlinedCard
{
    Q_OBJECT
public:
    enum class Kind { Hop, Target };

    static constexpr QRgb kHopColor = 0xFF2563EB;
    static constexpr char kTargetText[] = "当前连接主机";

    ChainEntry(const HostModel &host, Kind kind, QWidget *parent = nullptr);

    void setLatency(const HopLatency &latency);
    QString hostId() const { return m_hostId; }
    QLabel *latencyLabel() const { return m_latency; }
    // Null for the target.
    IconButton *closeButton() const { return m_close; }

signals:
    void removeClicked();

private:
    static QWidget *targetMark();

    QString m_hostId;
    QLabel *m_latency;
    IconButton *m_close = nullptr;
};
