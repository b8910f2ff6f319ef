#include "view/desktop/term/page/term_tab_menu.h"

#include "view/desktop/term/term_logic.h"

#include <QMenu>

#include <iterator>

namespace {
constexpr double kMenuOpacity = 0.8;
constexpr int kEntryHeight = 48;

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

constexpr double kSelectedOpacity = 0.1;

QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

// The page background, partly clear; the entry under the pointer is tinted with the text colour.
QString styleFor(const QWidget &parent)
{
    QColor background = parent.palette().color(QPalette::Window);
    background.setAlphaF(kMenuOpacity);
    QColor selected = parent.palette().color(QPalette::WindowText);
    selected.setAlphaF(kSelectedOpacity);
    return QStringLiteral("QMenu { background: %1; }"
                          "QMenu::item { min-height: %2px; padding: 0 16px; }"
                          "QMenu::item:selected { background: %3; }")
        .arg(rgba(background))
        .arg(kEntryHeight)
        .arg(rgba(selected));
}
}

QMenu *TermTabMenu::open(TermLogic &logic, const QString &id, int pane, const QPoint &globalPos, QWidget *parent,
                         std::function<void(Outcome)> chosen)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setStyleSheet(styleFor(*parent));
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
