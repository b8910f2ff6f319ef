#pragma once

#include "core/storage/store_value.h"

#include <QString>
#include <QStringList>

#include <vector>

// The placeholders "{[$name]}" of a command's code, in the stored form of codeParams: one map per
// occurrence with "index" {"start", "end"} in UTF-16 code units, "content" and "paramName".
class CommandParams
{
public:
    static std::vector<StoreMap> extractSpecialParams(const QString &code);

    static QString contentOf(const StoreMap &param);
    static QString paramNameOf(const StoreMap &param);

    // The code with every occurrence of each entry's content replaced literally by that entry's
    // value, entry by entry in order; a missing value counts as empty.
    static QString substitute(QString code, const std::vector<StoreMap> &params, const QStringList &values);
};
