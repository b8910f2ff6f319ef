#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/logic/config/config_values.h"
#include "core/logic/config/default_config_table.h"
#include "core/logic/repository/record_box.h"
#include "core/model/config_item.h"
#include "core/model/config_option.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

// All settings in order of their names, the same settings as typed values, and the
// application's version.
class ConfigState
{
public:
    using Ptr = std::shared_ptr<ConfigItem>;

    // values follows every reload of configs.
    ConfigState();

    ObservableList<Ptr> configs;
    ConfigValues values;
    Observable<QString> appVersion{QString::fromUtf8(OVRANT_VERSION)};

    // The default table, built anew; fails when the platform has no Downloads folder.
    static Result<QList<Ptr>> getDefaultConfigs();
    // Merges the default table into the stored settings and reloads configs.
    void fetchConfigs(const RecordBox<ConfigItem> &box, StoreBox::Done done);
    static bool areOptionsEqual(const std::vector<ConfigOption> &stored, const std::vector<ConfigOption> &defaults);
    // The user's Downloads folder joined with "OvrantDownload".
    static Result<QString> getDownLoadPath();
    static StoreValue defaultValueOf(const DefaultConfigRow &row, const QString &downloadFolder);

private:
    void removeUnknown(const RecordBox<ConfigItem> &box, const QSet<QString> &known, StoreBox::Done done);
};
