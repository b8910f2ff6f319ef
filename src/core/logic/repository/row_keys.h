#pragma once

#include "core/common/observable_list.h"

#include <QtGlobal>

// Per-row UI identity keys of an observed list: each replacement or refresh of that list gets
// a new key for every row, none reused, so views rebuild their rows instead of reusing them.
class RowKeys : public ObservableList<quint64>
{
public:
    // The connection ends with whichever of the two goes first.
    template <typename T>
    void follow(const ObservableList<T> &list)
    {
        connect(&list, &ObservableBase::changed, this, [this, &list] { renew(list.size()); });
    }

private:
    void renew(qsizetype count);
};
