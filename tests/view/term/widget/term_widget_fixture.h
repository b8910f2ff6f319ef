#pragma once

#include "../../../core/session/session_fixture.h"

#include "core/storage/store_value.h"
#include "core/term/term_cell_pos.h"
#include "support/sshd_fixture.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/term_widget.h"

#include <QString>

#include <list>
#include <memory>
#include <optional>

class QMenu;

// A terminal view of the main pane shown offscreen over sessions of the session manager: live
// ones to the test sshd, or idle ones that never connect. The clipboard is emptied first.
class TermWidgetFixture : public SessionFixture
{
protected:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 460;

    void SetUp() override;
    void TearDown() override;

    TermState &state() { return logic->state; }
    // Opens a session to the sshd, shows the view and waits for the shell.
    std::shared_ptr<TermModel> openLive();
    // A session that is never connected, put in the main pane and made active.
    std::shared_ptr<TermModel> putIdle(std::shared_ptr<HostModel> sessionHost);
    void showWidget();
    TerminalView &view() const { return *widget->terminalView(); }

    // Types the command with key events, presses Enter and waits for the text to show.
    bool runs(const QString &command, const QString &shown);
    bool shows(const QString &text) const;
    // The buffer row whose text is exactly this, the last one when several are.
    std::optional<int> rowOf(const QString &text) const;
    QPoint pointOf(TermCellPos cell) const;
    // Drags the mouse from one cell to another over the view.
    void drag(TermCellPos from, TermCellPos to) const;

    void storeSetting(const QString &name, const QString &type, StoreValue value);
    std::optional<StoreValue> storedSetting(const QString &name);
    static QString clipboard();
    static void setClipboard(const QString &text);
    // The menu that popped up, once it did.
    static QMenu *openMenu();

    SshdFixture sshd;
    std::shared_ptr<HostModel> host;
    TermLogic *logic = nullptr;
    std::unique_ptr<TermWidget> widget;

private:
    int m_idleSessions = 0;
};
