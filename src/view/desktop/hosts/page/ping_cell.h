#pragma once

#include "view/desktop/hosts/page/elided_label.h"

#include <QColor>
#include <QRgb>
#include <QString>

class HostsLogic;

// The latency of one address: read from the cache, measured when the cell is made without a
// cached value and again after each refresh.
class PingCell : public ElidedLabel
{
    Q_OBJECT
public:
    static constexpr QRgb kFast = 0xFF4CAF50;
    static constexpr QRgb kSlow = 0xFFFF9800;
    static constexpr int kFastUpTo = 60;
    static constexpr int kSlowUpTo = 100;

    PingCell(HostsLogic &logic, const QString &address, QWidget *parent = nullptr);

    static QString textFor(int milliseconds);
    // Invalid for a value shown in the normal text colour.
    static QColor colorFor(int milliseconds);

private:
    void follow();
    // False when the cache has no value for the address, which then shows as none.
    bool showCached();
    void measure();
    void display(int milliseconds);

    HostsLogic &m_logic;
    QString m_address;
    bool m_measuring = false;
};
