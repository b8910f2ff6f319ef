#pragma once

#include "../../../core/session/session_fixture.h"

#include <QString>
#include <QWidget>

#include <memory>

class QMenu;
class TermLogic;
class TermState;
class TermTab;
class TermTabItem;

// The session manager as the terminal page finds it, over a store of its own, and a shown
// window for the page or strip under test. Sessions to `deadHost` fail at once (nothing
// listens on its port); `serialHost` names a port that does not exist.
class TermPageFixture : public SessionFixture
{
protected:
    static constexpr int kWindowWidth = 1200;
    static constexpr int kWindowHeight = 800;
    // Past the tabs' colour and close-button animations.
    static constexpr int kHoverSettleMs = 300;

    TermPageFixture();
    ~TermPageFixture() override;

    TermLogic &logic() { return *m_logic; }
    TermState &state();
    QString open(const std::shared_ptr<HostModel> &host, int pane = 0);
    // Shows the widget alone in a window of the fixture's size and lets it lay out.
    void show(QWidget *widget);
    static void frames(int milliseconds = 50);
    // The host that failed has status 2 by the time this returns.
    bool failed(const QString &id);
    static TermTabItem *tabOf(const TermTab &strip, const QString &id);
    // The menu a right click on the tab opened.
    static QMenu *openMenu(TermTabItem *item);
    // Right-clicks the tab, picks the entry and closes the menu.
    static void choose(TermTabItem *item, const QString &entry);
    // The pointer enters the tab; its close button has grown in on return.
    static void hover(TermTabItem *item);

    std::shared_ptr<HostModel> deadHost;
    std::shared_ptr<HostModel> serialHost;
    QWidget window;

private:
    TermLogic *m_logic = nullptr;
};
