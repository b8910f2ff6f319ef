#pragma once

#include "view/hosts/hosts_fixture.h"

#include <QString>
#include <QStringList>

#include <memory>

class HostsLogic;
class HostsPage;
class HostRow;

// The host list page over a real store, with the stand-in ping tool, and the session opener
// and the two cloud actions replaced by recorders.
class HostsPageFixture : public HostsFixture
{
protected:
    HostsPageFixture();
    ~HostsPageFixture() override;

    // Shown in a window of its own.
    HostsPage &openPage();
    QStringList rowIds() const;
    HostRow *row(const QString &hostId) const;

    HostsLogic *logic = nullptr;
    std::unique_ptr<HostsPage> page;
    QStringList connected;
    int syncs = 0;
    int restores = 0;
};
