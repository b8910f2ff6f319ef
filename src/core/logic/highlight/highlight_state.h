#pragma once

#include "core/common/observable_list.h"
#include "core/model/highlight_model.h"

#include <memory>

// The keyword-highlight rules of the terminal, in key order.
class HighlightState
{
public:
    ObservableList<std::shared_ptr<HighlightModel>> highlights;
};
