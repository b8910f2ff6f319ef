#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/model/command_market_class_model.h"
#include "core/model/command_market_model.h"

#include <QString>

// The market's query (keyword, category, page), the page of shared commands it last loaded with
// the total the service reported, and the categories, pseudo-categories first.
class CommandMarketState
{
public:
    static constexpr int kPageSize = 20;

    Observable<QString> keyword;
    Observable<bool> loading{false};
    // The last page request got no answer at all: the service is out of reach.
    Observable<bool> unreachable{false};
    Observable<qint64> classId{0};
    ObservableList<CommandMarketModel> records;
    ObservableList<CommandMarketClassModel> classes;
    // The id of the card under the mouse pointer; empty for none.
    Observable<QString> hovered;
    Observable<int> current{1};
    Observable<int> size{kPageSize};
    Observable<int> total{0};

    int totalPages() const
    {
        const int pageSize = size.value();
        return pageSize > 0 ? (total.value() + pageSize - 1) / pageSize : 0;
    }
};
