#pragma once

#include "core/common/observable.h"

// Where the floating assistant panel stands: shown or slid out, docked left or right.
class AiState
{
public:
    Observable<bool> visible{false};
    Observable<bool> onRight{false};
};
