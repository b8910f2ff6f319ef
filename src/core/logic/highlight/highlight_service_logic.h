#pragma once

#include "core/logic/highlight/highlight_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/highlight_model.h"

#include <QString>

#include <memory>

// The repository of the highlight rules (collection "highlights", keyed by id). A start that
// finds no rule stores the rule for IP addresses.
class HighlightServiceLogic
{
public:
    static constexpr char collectionName[] = "highlights";
    using Ptr = std::shared_ptr<HighlightModel>;
    using Done = StoreBox::Done;

    HighlightServiceLogic();

    void onInit();

    // Adds or replaces the rule under its id, reloads.
    void addHighlight(Ptr highlight, Done done = {});
    void deleteHighlight(const QString &id, Done done = {});

    HighlightState &state;

private:
    void initBox();
    void reload();
    static Ptr defaultRule();

    RecordBox<HighlightModel> m_box;
};
