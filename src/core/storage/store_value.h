#pragma once

#include "core/storage/store_key.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class StoredRecord;
class StoreValue;
struct StoreMapEntry;

using RecordPtr = std::shared_ptr<StoredRecord>;
using StoreList = std::vector<StoreValue>;
using StoreMap = std::vector<StoreMapEntry>; // entries keep their order

// Decimal text of an integer too large for the integer kind (read from tag 17).
struct StoreBigInt
{
    QString decimal;
    bool operator==(const StoreBigInt &) const = default;
};

// Keys of another collection (tag 12); decoded so older files read, never written.
struct StoreRefList
{
    QString collection;
    QList<StoreKey> keys;
    bool operator==(const StoreRefList &) const = default;
};

// One dynamically typed value of the store: what a tagged value decodes to.
// The list kinds keep their declared element type, since it decides the tag they are written with.
class StoreValue
{
public:
    enum class Kind {
        Null, Int, Double, Bool, Text, Bytes, IntList, DoubleList, BoolList, TextList,
        List, Map, RefList, DateTime, BigInt, Record
    };

    StoreValue() = default;
    StoreValue(std::nullptr_t) {}
    StoreValue(int v) : m_value(qint64(v)) {}
    StoreValue(qint64 v) : m_value(v) {}
    StoreValue(double v) : m_value(v) {}
    StoreValue(bool v) : m_value(v) {}
    StoreValue(QString v) : m_value(std::move(v)) {}
    StoreValue(const char *v) : m_value(QString::fromUtf8(v)) {}
    StoreValue(QByteArray v) : m_value(std::move(v)) {}
    StoreValue(QList<qint64> v) : m_value(std::move(v)) {}
    StoreValue(QList<double> v) : m_value(std::move(v)) {}
    StoreValue(QList<bool> v) : m_value(std::move(v)) {}
    StoreValue(QStringList v) : m_value(std::move(v)) {}
    StoreValue(StoreList v);
    StoreValue(StoreMap v);
    StoreValue(StoreRefList v) : m_value(std::move(v)) {}
    StoreValue(QDateTime v) : m_value(std::move(v)) {}
    StoreValue(StoreBigInt v) : m_value(std::move(v)) {}
    StoreValue(RecordPtr v) : m_value(std::move(v)) {}

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    qint64 toInt() const { return std::get<qint64>(m_value); }
    double toDouble() const { return std::get<double>(m_value); }
    bool toBool() const { return std::get<bool>(m_value); }
    const QString &toText() const { return std::get<QString>(m_value); }
    const QByteArray &toBytes() const { return std::get<QByteArray>(m_value); }
    const QList<qint64> &toIntList() const { return std::get<QList<qint64>>(m_value); }
    const QList<double> &toDoubleList() const { return std::get<QList<double>>(m_value); }
    const QList<bool> &toBoolList() const { return std::get<QList<bool>>(m_value); }
    const QStringList &toTextList() const { return std::get<QStringList>(m_value); }
    const StoreList &toList() const;
    const StoreMap &toMap() const;
    const StoreRefList &toRefList() const { return std::get<StoreRefList>(m_value); }
    const QDateTime &toDateTime() const { return std::get<QDateTime>(m_value); }
    const StoreBigInt &toBigInt() const { return std::get<StoreBigInt>(m_value); }
    const RecordPtr &toRecord() const { return std::get<RecordPtr>(m_value); }

    // The record as its own type, or null when the value holds no record of that type.
    template <typename T>
    std::shared_ptr<T> record() const
    {
        if (kind() != Kind::Record)
            return nullptr;
        return std::dynamic_pointer_cast<T>(toRecord());
    }

    // Deep equality; records compare by instance.
    bool operator==(const StoreValue &other) const;

private:
    // Lists and maps hold their elements behind a pointer so the variant stays small.
    std::variant<std::monostate, qint64, double, bool, QString, QByteArray, QList<qint64>,
                 QList<double>, QList<bool>, QStringList, std::shared_ptr<const StoreList>,
                 std::shared_ptr<const StoreMap>, StoreRefList, QDateTime, StoreBigInt, RecordPtr>
        m_value;
};

struct StoreMapEntry
{
    StoreValue key;
    StoreValue value;
    bool operator==(const StoreMapEntry &) const = default;
};
