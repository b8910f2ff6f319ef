#pragma once

#include "core/common/error_hook.h"
#include "base/result.h"
#include "core/common/observable_list.h"
#include "core/logic/repository/repository_store.h"
#include "core/model/model_record.h"
#include "core/storage/store_box.h"
#include "core/storage/store_helper.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// A repository's handle of one collection of records of type T. Before the collection is
// open every write fails at once, before anything is written.
//
// The records it hands out and the ones it is given are copies of the collection's own, so
// that a caller who changes a record in place, before or after asking for its write, never
// changes what the collection holds: that stays what the file holds once a write has failed.
template <typename T>
class RecordBox
{
public:
    using Ptr = std::shared_ptr<T>;
    using Done = StoreBox::Done;
    using Opened = std::function<void(Result<RecordBox>)>;
    using List = ObservableList<Ptr>;

    explicit RecordBox(QString name, StoreBox *box = nullptr) : m_name(std::move(name)), m_box(box) {}

    // Opens the collection. Records that an older version stored with clear secrets are written
    // back protected first, and the file compacted, so the clear bytes do not stay on disk.
    static void open(const QString &name, Opened done)
    {
        RepositoryStore::helper().openBox(name, typeid(T), [name, done](Result<StoreBox *> box) {
            if (!box)
                return done(Result<RecordBox>::failure(box.error()));
            RecordBox opened(name, box.value());
            opened.protectClearSecrets([opened, done](Status status) {
                if (!status)
                    return done(Result<RecordBox>::failure(status.error()));
                done(opened);
            });
        });
    }

    // Opens the collection into this handle, then runs loaded(); a failure goes to the error
    // hook, which is where the errors of a start that nobody waits for belong.
    void openThen(std::function<void()> loaded)
    {
        open(m_name, [this, loaded = std::move(loaded)](Result<RecordBox> box) {
            if (!box)
                return ErrorHook::report(box.error());
            m_box = box.value().m_box;
            loaded();
        });
    }

    // After a failed write, each row of list whose key the write touched holds the collection's
    // record again, and a row whose key it does not hold goes: a caller may have changed the
    // listed record in place before asking for the write. The list must outlive the writes.
    template <typename Field>
    void mirror(List &list, Field T::*keyField)
    {
        m_mirror = [&list, keyField](const RecordBox &box, const QList<QString> &keys) {
            QList<Ptr> rows = list.value();
            bool restored = false;
            for (qsizetype row = rows.size() - 1; row >= 0; --row) {
                const QString &key = (*rows[row]).*keyField;
                if (!keys.contains(key))
                    continue;
                restored = true;
                if (Ptr stored = box.get(key))
                    rows[row] = std::move(stored);
                else
                    rows.removeAt(row);
            }
            if (restored)
                list.assign(std::move(rows));
        };
    }

    const QString &name() const { return m_name; }
    bool isOpen() const { return m_box != nullptr; }
    // Fails before the collection is open.
    Status checkOpen() const
    {
        return m_box ? Status() : Status::failure(QStringLiteral("The collection %1 is not open.").arg(m_name));
    }

    // In key order; empty before the collection is open.
    QList<Ptr> all() const
    {
        QList<Ptr> records;
        if (!m_box)
            return records;
        for (const StoreValue &value : m_box->values()) {
            if (Ptr record = copyOf(value.template record<T>()))
                records.append(std::move(record));
        }
        return records;
    }

    Ptr get(const QString &key) const { return m_box ? copyOf(m_box->get(key).template record<T>()) : nullptr; }
    QList<QString> keys() const
    {
        QList<QString> keys;
        if (m_box) {
            for (const StoreKey &key : m_box->keys())
                keys.append(key.text());
        }
        return keys;
    }

    // Each write runs after() once it has succeeded and then reports to done; a failure
    // skips after() and goes to done (or to the error hook when nobody waits).
    void put(const QString &key, Ptr record, std::function<void()> after, Done done) const
    {
        if (!m_box)
            return ErrorHook::deliver(done, checkOpen());
        m_box->put(key, RecordPtr(copyOf(record)), then({key}, std::move(after), std::move(done)));
    }

    // The records in one write, each under the key its field holds.
    template <typename Field>
    void putAll(const QList<Ptr> &records, Field T::*keyField, std::function<void()> after, Done done) const
    {
        if (!m_box)
            return ErrorHook::deliver(done, checkOpen());
        StoreEntries entries;
        entries.reserve(size_t(records.size()));
        QList<QString> keys;
        for (const Ptr &record : records) {
            keys.append((*record).*keyField);
            entries.emplace_back(keys.last(), RecordPtr(copyOf(record)));
        }
        m_box->putAll(std::move(entries), then(keys, std::move(after), std::move(done)));
    }

    void remove(const QString &key, std::function<void()> after, Done done) const
    {
        removeAll({key}, std::move(after), std::move(done));
    }

    void removeAll(const QList<QString> &keys, std::function<void()> after, Done done) const
    {
        if (!m_box)
            return ErrorHook::deliver(done, checkOpen());
        QList<StoreKey> storeKeys;
        for (const QString &key : keys)
            storeKeys.append(key);
        m_box->removeAll(storeKeys, then(keys, std::move(after), std::move(done)));
    }

    // Rewrites the file without superseded frames, so that nothing removed or replaced can be
    // read back from disk. A compaction file left by an interrupted run is dropped by the store
    // when it opens the collection.
    void compact(Done done) const
    {
        if (!m_box)
            return ErrorHook::deliver(done, checkOpen());
        m_box->compact([done](Status status) { ErrorHook::deliver(done, status); });
    }

private:
    static Ptr copyOf(const Ptr &record) { return record ? std::make_shared<T>(*record) : nullptr; }

    // The mirrored list is put right before done hears of a failure.
    Done then(QList<QString> keys, std::function<void()> after, Done done) const
    {
        return [self = *this, keys = std::move(keys), after = std::move(after), done = std::move(done)](Status status) {
            if (status && after)
                after();
            if (!status && self.m_mirror)
                self.m_mirror(self, keys);
            ErrorHook::deliver(done, status);
        };
    }

    void protectClearSecrets(Done done) const
    {
        StoreEntries rewrites;
        for (const QString &key : keys()) {
            const Ptr record = get(key);
            if (!record || !record->readWithClearSecret)
                continue;
            record->readWithClearSecret = false;
            rewrites.emplace_back(key, RecordPtr(record));
        }
        if (rewrites.empty())
            return done({});
        const RecordBox self = *this;
        m_box->putAll(std::move(rewrites), [self, done](Status status) {
            if (!status)
                return done(status);
            self.compact(done);
        });
    }

    QString m_name;
    StoreBox *m_box = nullptr;
    std::function<void(const RecordBox &, const QList<QString> &)> m_mirror;
};
