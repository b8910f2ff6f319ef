#include "core/logic/repository/row_keys.h"

#include <QList>

void RowKeys::renew(qsizetype count)
{
    // Keys are never reused within a run, whichever list they were made for.
    static quint64 next = 0;
    QList<quint64> keys;
    keys.reserve(count);
    for (qsizetype row = 0; row < count; ++row)
        keys.append(++next);
    assign(std::move(keys));
}
