#pragma once

#include "base/result.h"
#include "core/storage/store_box.h"
#include "core/storage/store_file_backend.h"
#include "core/storage/store_repairs.h"
#include "core/storage/type_registry.h"
#include "platform/file_lock.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The open collections of one store folder, with the serializers they are read and written
// with. Collections are opened on the event loop, after the call that asks for them; each
// keeps its own queue of file work, so collections never wait for each other.
class StoreEngine : public QObject
{
public:
    using OpenDone = std::function<void(Result<StoreBox *>)>;

    explicit StoreEngine(std::unique_ptr<StoreFileBackend> backend = nullptr);
    ~StoreEngine() override;

    // The process's store.
    static StoreEngine &instance();

    // Joins with "/" after dropping one trailing separator of either kind.
    static QString joinPath(const QString &folder, const QString &name);

    TypeRegistry &registry() { return m_registry; }

    void init(const QString &folder);
    const QString &folder() const { return m_folder; }
    // Creates the folder and locks it for this process until the engine ends. A second running
    // copy of the program fails here, with heldElsewhere set.
    Status claimFolder(bool *heldElsewhere);

    // Names are case-insensitive. An open collection is handed over at once; openings of one
    // name started together share one box.
    void open(const QString &name, ValueKind kind, OpenDone done);
    bool isOpen(const QString &name) const;
    // Fails when the collection is not open, or is open for another kind of value.
    Result<StoreBox *> opened(const QString &name, ValueKind kind) const;

    void compact(const QString &name, StoreBox::Done done = {});

    // The collections repaired while opening in this run.
    StoreRepairs &repairs() { return m_repairs; }

    // Closes every collection once its queued work is done, releasing files and locks.
    void close(std::function<void()> done = {});

private:
    struct Waiter
    {
        ValueKind kind;
        OpenDone done;
    };

    void finishOpening(const QString &name, ValueKind kind);
    Result<std::unique_ptr<StoreBox>> openBox(const QString &name, ValueKind kind);
    static Result<StoreBox *> checked(StoreBox *box, ValueKind kind);

    std::unique_ptr<StoreFileBackend> m_backend;
    TypeRegistry m_registry;
    QString m_folder;
    std::map<QString, std::unique_ptr<StoreBox>> m_boxes;
    std::vector<std::unique_ptr<StoreBox>> m_closed;
    QHash<QString, std::vector<Waiter>> m_openings;
    StoreRepairs m_repairs;
    FileLock m_folderLock;
};
