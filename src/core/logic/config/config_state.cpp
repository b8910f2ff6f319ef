/*
 * Merges the built-in default table into the stored settings and publishes the result as a list
 * and as typed values. A merge builds the defaults, queues a write for each setting that is
 * missing or needs one, runs the queue and reloads the list. It then removes stored names that the
 * table does not have and reloads again. Each reload passes the items on to the typed values. A
 * failure ends the merge, and its error goes to the done callback.
 */
#include "core/logic/config/config_state.h"

#include "core/logic/config/default_config_table.h"
#include "core/logic/repository/step_sequence.h"

#include <QDebug>
#include <QDir>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString downloadFolderName = QStringLiteral("OvrantDownload");
const QString noDownloadsFolder = QStringLiteral("The Downloads folder cannot be found.");
const QString removedSettingsWarning = QStringLiteral("⚠️ 以下配置已从默认配置中移除，正在从存储中删除:");

using Ptr = ConfigState::Ptr;

} // namespace

StoreValue ConfigState::defaultValueOf(const DefaultConfigRow &row, const QString &downloadFolder)
{
    // Table text is UTF-8 and becomes a QString, the folder marker is swapped for the given path,
    // and bool and qint64 pass through unchanged.
    return std::visit(
        [&downloadFolder](const auto &value) -> StoreValue {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, DownloadFolderDefault>)
                return downloadFolder;
            else if constexpr (std::is_same_v<V, const char *>)
                return QString::fromUtf8(value);
            else
                return value;
        },
        row.value);
}

namespace {

Ptr itemOf(const DefaultConfigRow &row, const QString &downloadFolder)
{
    auto item = std::make_shared<ConfigItem>();
    item->name = QString::fromUtf8(row.key);
    item->tips = QString::fromUtf8(row.tips);
    item->type = QString::fromUtf8(row.type);
    item->value = ConfigState::defaultValueOf(row, downloadFolder);
    item->group = QString::fromUtf8(row.group);
    // Options stay unset, not empty, for a row without choices; mergeRow tells the two sorts of
    // setting apart by this.
    if (row.options.empty())
        return item;
    item->options.emplace();
    for (const DefaultConfigOption &choice : row.options) {
        ConfigOption option;
        option.id = choice.id;
        option.name = QString::fromUtf8(choice.name);
        option.tips = option.name;
        item->options->push_back(option);
    }
    return item;
}

// Applies one default row to the stored setting; true when the setting must be written.
bool mergeRow(ConfigItem &stored, const ConfigItem &row)
{
    bool changed = false;
    // New tips leave the user's value alone.
    if (stored.tips != row.tips) {
        stored.tips = row.tips;
        changed = true;
    }
    // A value of the old type may not fit the new one, so it goes back to the default.
    if (stored.type != row.type) {
        stored.type = row.type;
        stored.value = row.value;
        changed = true;
    }
    if (!row.options)
        return changed;
    // A changed list of choices also resets the value, since the stored id may now stand for
    // another choice. If the user has 3 for "sync_time" and the table gains a fourth option, the
    // value returns to 1.
    if (!stored.options || !ConfigState::areOptionsEqual(*stored.options, *row.options)) {
        stored.options = row.options;
        stored.value = row.value;
    }
    // Settings with choices are written back at every merge, changed or not.
    return true;
}

StepSequence::Step writeStep(const RecordBox<ConfigItem> &box, const Ptr &item)
{
    // The step runs later than the loop that queues it, so it holds its own box and item. The
    // outcome of the put goes to next, which is how the sequence learns of a failure.
    return [box, item](StepSequence::Done next) { box.put(item->name, item, {}, next); };
}

StepSequence::Step removeStep(const RecordBox<ConfigItem> &box, const QString &key)
{
    return [box, key](StepSequence::Done next) { box.remove(key, {}, next); };
}

} // namespace

ConfigState::ConfigState()
{
    // The callback holds this, so the state must keep its address for as long as configs can
    // notify.
    configs.subscribe([this] {
        for (const Ptr &item : configs.value())
            values.take(*item);
    });
}

Result<QList<Ptr>> ConfigState::getDefaultConfigs()
{
    Result<QString> downloadFolder = getDownLoadPath();
    if (!downloadFolder)
        return Result<QList<Ptr>>::failure(downloadFolder.error());
    QList<Ptr> items;
    for (const DefaultConfigRow &row : default_config::table)
        items.append(itemOf(row, downloadFolder.value()));
    return items;
}

void ConfigState::fetchConfigs(const RecordBox<ConfigItem> &box, StoreBox::Done done)
{
    // Failing here comes before the first write, so the stored settings stay as they were.
    Result<QList<Ptr>> defaults = getDefaultConfigs();
    if (!defaults)
        return ErrorHook::deliver(done, Status::failure(defaults.error()));
    std::vector<StepSequence::Step> writes;
    for (const Ptr &row : defaults.value()) {
        const Ptr stored = box.get(row->name);
        if (!stored)
            writes.push_back(writeStep(box, row));
        else if (mergeRow(*stored, *row))
            writes.push_back(writeStep(box, stored));
    }
    // The names are copied out because the callback below may run after defaults has gone.
    QSet<QString> known;
    for (const Ptr &row : defaults.value())
        known.insert(row->name);
    StepSequence::run(std::move(writes), [this, box, known, done](Status written) {
        if (!written)
            return ErrorHook::deliver(done, written);
        // Assigned before the removal, so a failed removal still leaves the merged list in place,
        // unknown settings included.
        configs.assign(box.all());
        removeUnknown(box, known, done);
    });
}

void ConfigState::removeUnknown(const RecordBox<ConfigItem> &box, const QSet<QString> &known, StoreBox::Done done)
{
    // The names are gathered first, so that no key is removed while the keys are being walked.
    QStringList unknown;
    for (const QString &key : box.keys()) {
        if (!known.contains(key))
            unknown.append(key);
    }
    std::vector<StepSequence::Step> removals;
    for (const QString &key : unknown)
        removals.push_back(removeStep(box, key));
    if (!unknown.isEmpty())
        qWarning().noquote() << removedSettingsWarning << unknown.join(QStringLiteral(", "));
    StepSequence::run(std::move(removals), [this, box, done](Status removed) {
        if (removed)
            configs.assign(box.all());
        ErrorHook::deliver(done, removed);
    });
}

bool ConfigState::areOptionsEqual(const std::vector<ConfigOption> &stored, const std::vector<ConfigOption> &defaults)
{
    if (stored.size() != defaults.size())
        return false;
    // Choices are compared by position, so the same choices in another order count as different.
    // The sizes match here, which keeps defaults[i] in range.
    for (size_t i = 0; i < stored.size(); ++i) {
        const ConfigOption &a = stored[i];
        const ConfigOption &b = defaults[i];
        if (a.id != b.id || a.name != b.name || a.tips != b.tips)
            return false;
    }
    return true;
}

Result<QString> ConfigState::getDownLoadPath()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty())
        return Result<QString>::failure(noDownloadsFolder);
    // This only joins the path; the folder is not created here.
    return QDir(downloads).filePath(downloadFolderName);
}
