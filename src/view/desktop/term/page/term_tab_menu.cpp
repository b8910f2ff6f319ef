#include "view/desktop/term/page/term_tab_menu.h"

#include "view/common/page_menu.h"
#include "view/desktop/term/term_logic.h"

#include <QMenu>

#include <iterator>

namespace {

// The pane of the tab itself.
constexpr int kOwnPane = -1;

struct Entry
{
    const char *text;
    void (TermLogic::*act)(const QString &id);
    bool changesRow;
    // Where the session that takes the keyboard afterwards is: a copy opens in the main pane, a
    // split in the split pane.
    int keysPane;
};

// The split pane offers the first entry only.
const Entry kEntries[] = {
    {"关闭", &TermLogic::closeTerm, true, kOwnPane},
    {"关闭其他标签", &TermLogic::closeOtherTerms, true, kOwnPane},
    {"复制为新标签", &TermLogic::copyTerm, true, TermState::kMainPane},
    {"复制IP地址", &TermLogic::copyIp, false, kOwnPane},
    {"分屏到右侧", &TermLogic::splitTerm, false, TermState::kSplitPane},
};

}

QMenu *TermTabMenu::open(TermLogic &logic, const QString &id, int pane, const QPoint &globalPos, QWidget *parent,
                         std::function<void(Outcome)> chosen)
{
    QMenu *menu = PageMenu::create(parent);
    const auto last = pane == TermState::kSplitPane ? std::next(std::begin(kEntries)) : std::end(kEntries);
    for (auto entry = std::begin(kEntries); entry != last; ++entry) {
        QAction *action = menu->addAction(QString::fromUtf8(entry->text));
        QObject::connect(action, &QAction::triggered, menu, [&logic, id, pane, entry, chosen] {
            (logic.*(entry->act))(id);
            if (chosen)
                chosen({entry->changesRow, entry->keysPane == kOwnPane ? pane : entry->keysPane});
        });
    }
    menu->popup(globalPos);
    return menu;
}
