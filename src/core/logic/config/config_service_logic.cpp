/*
 * Reads and writes the stored settings through one record box and keeps the typed values in
 * ConfigState in step with it. Loads, saves and updates go through withBox, which opens the
 * collection when needed, so they can be called before onInit has finished. Saves and updates
 * share write, which refreshes the typed value; an update then also runs the merge with the
 * default table and refreshes the settings list. Outcomes travel back through the done callbacks.
 */
#include "core/logic/config/config_service_logic.h"

#include "core/common/locator.h"

namespace {
const QString collection = QString::fromLatin1(ConfigServiceLogic::collectionName);
}

ConfigServiceLogic::ConfigServiceLogic() : state(Locator::put<ConfigState>()), m_box(collection) {}

void ConfigServiceLogic::onInit()
{
    initBox();
}

void ConfigServiceLogic::initBox()
{
    // The stored values are taken before the merge, so a merge that fails, as it does without a
    // Downloads folder, still leaves them loaded.
    m_box.openThen([this] {
        takeStored();
        state.fetchConfigs(m_box, {});
    });
}

void ConfigServiceLogic::withBox(std::function<void(Result<RecordBox<ConfigItem>>)> use)
{
    // With the box open, use runs before this call returns. Otherwise it runs when the opening
    // ends, also after a failure, so a caller must check the result before using the box.
    if (m_box.isOpen())
        return use(m_box);
    RecordBox<ConfigItem>::open(collection, [this, use = std::move(use)](Result<RecordBox<ConfigItem>> box) {
        if (box) {
            // Replaced before use runs, so that later calls find an open box.
            m_box = box.value();
            takeStored();
        }
        use(std::move(box));
    });
}

void ConfigServiceLogic::takeStored()
{
    for (const Ptr &item : m_box.all())
        state.values.take(*item);
}

void ConfigServiceLogic::whenLoaded(Done done)
{
    withBox([done](Result<RecordBox<ConfigItem>> box) {
        ErrorHook::deliver(done, box ? Status() : Status::failure(box.error()));
    });
}

void ConfigServiceLogic::loadConfig(const QString &name, Loaded done)
{
    withBox([name, done](Result<RecordBox<ConfigItem>> box) {
        if (!box)
            return done(Result<Ptr>::failure(box.error()));
        done(box.value().get(name));
    });
}

void ConfigServiceLogic::saveConfig(Ptr item, Done done)
{
    withBox([this, item, done](Result<RecordBox<ConfigItem>> box) {
        if (!box)
            return ErrorHook::deliver(done, Status::failure(box.error()));
        write(box.value(), item, done);
    });
}

void ConfigServiceLogic::updateConfig(const QString &name, StoreValue value, Done done)
{
    withBox([this, name, value, done](Result<RecordBox<ConfigItem>> box) {
        if (!box)
            return ErrorHook::deliver(done, Status::failure(box.error()));
        const Ptr stored = box.value().get(name);
        if (!stored)
            return ErrorHook::deliver(done, {});
        // A copy, so a failed write leaves the held setting as the file has it.
        auto changed = std::make_shared<ConfigItem>(*stored);
        changed->value = value;
        // The merge starts only after the write has succeeded, and done then gets the outcome of
        // the merge.
        write(box.value(), changed, [this, done](Status written) {
            if (!written)
                return ErrorHook::deliver(done, written);
            state.fetchConfigs(m_box, [this, done](Status merged) {
                if (merged)
                    state.configs.refresh();
                ErrorHook::deliver(done, merged);
            });
        });
    });
}

// The collection holds a written record at once, before the file has it, and so does the typed
// value: a read right after a write sees it. A write that fails takes back what the collection
// then holds.
void ConfigServiceLogic::write(const RecordBox<ConfigItem> &box, const Ptr &item, Done done)
{
    const QString name = item->name;
    box.put(name, item, {}, [this, box, name, done](Status written) {
        if (!written)
            takeHeld(box, name);
        ErrorHook::deliver(done, written);
    });
    takeHeld(box, name);
}

void ConfigServiceLogic::takeHeld(const RecordBox<ConfigItem> &box, const QString &name)
{
    if (const Ptr held = box.get(name))
        state.values.take(*held);
}
