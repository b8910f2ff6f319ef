#pragma once

#include "base/result.h"

#include <QList>
#include <QString>

#include <utility>

class DataProtection;
class HostSample;

// Fills the throwaway data folder through a store of its own, closed again before the real start:
// the start-up sequence then reads settings and records from the files like any later start would.
class StoreSeeder
{
public:
    using Settings = QList<std::pair<QString, QString>>;

    // The folder the store was rooted in, below `root`. Unless `whatsNewDue`, the what's-new
    // dialog counts as dismissed, so it covers no picture of a terminal.
    static Result<QString> seed(const QString &root, const DataProtection &protection, const Settings &settings,
                                const HostSample *sample, bool whatsNewDue = false);

private:
    static Status fill(const Settings &settings, const HostSample *sample);
    static Status storeRecords(const HostSample &sample);
};
