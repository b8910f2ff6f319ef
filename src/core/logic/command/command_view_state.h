#pragma once

#include "core/common/observable.h"

#include <QString>

// The one view state of the command library's views.
class CommandViewState
{
public:
    // The group the library shows; "0" is the root group.
    Observable<QString> currentGroupId{QStringLiteral("0")};
};
