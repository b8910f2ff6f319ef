#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"

#include <QString>

// Where the floating assistant panel stands: shown or slid out, docked left or right; and the
// questions handed to it from elsewhere (the terminal) that it has yet to take up, oldest first.
class AiState
{
public:
    Observable<bool> visible{false};
    Observable<bool> onRight{false};
    ObservableList<QString> pendingQuestions;
};
