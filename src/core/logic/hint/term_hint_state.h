#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/logic/hint/shortcut_search_service.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// The hint state of one terminal view. Nothing of it is stored.
class TermHintState
{
public:
    // What was typed at the prompt since the last reset.
    Observable<QString> typedText;
    // The rows shown, in display order.
    ObservableList<ShortcutSearchService::Hint> hints;
    // The highlighted row; -1 for none.
    Observable<int> selectedHint{-1};
    // Top-left corner of the box inside the view.
    Observable<QPoint> hintOffset;
    // Size of the terminal area, once the view has been laid out.
    Observable<std::optional<QSize>> viewSize;
    // An AI translation is under way.
    Observable<bool> aiLoading{false};
};
