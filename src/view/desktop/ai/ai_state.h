#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "view/desktop/ai/ai_message.h"

#include <QString>

// Where the floating assistant panel stands (shown or slid out, docked left or right) and the
// conversation, oldest first, beginning with the welcome message. Messages are only appended and
// changed in place. scrollToEnd tells the list to bring its end into view.
class AiState
{
public:
    static constexpr QStringView kWelcome{u"欢迎使用 Ovrant 大模型！我可以帮您解答问题。"};

    AiState() { messages.append({AiMessage::kAiRole, kWelcome.toString()}); }

    Observable<bool> visible{false};
    Observable<bool> onRight{false};
    ObservableList<AiMessage> messages;
    ObservableBase scrollToEnd;
};
