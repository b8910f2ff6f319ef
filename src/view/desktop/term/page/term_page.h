#pragma once

#include "view/desktop/term/page/term_page_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class PaneDivider;
class PanelDragHandle;
class QHBoxLayout;
class QVBoxLayout;
class TermModel;
class TermPane;
class TermState;
class ToolPanel;

// The page of the terminal route: the main and the split pane side by side with the divider
// between them, the tool panel with its handle on the right, and the active main session's
// status bar below. Everything but the pane shares comes from the session manager's state, so
// a new page finds the sessions where the last one left them.
class TermPage : public QWidget
{
    Q_OBJECT
public:
    explicit TermPage(QWidget *parent = nullptr);

    TermPageState pageState;

    TermPane *mainPane() const { return m_main; }
    TermPane *splitPane() const { return m_split; }
    PaneDivider *divider() const { return m_divider; }
    PanelDragHandle *handle() const { return m_handle; }
    ToolPanel *toolPanel() const { return m_tool; }
    QWidget *statusBar() const { return m_statusBar; }

private:
    void follow();
    void followShares();
    void followStatusBar(const std::shared_ptr<TermModel> &session);
    void focusTerminal(int pane);
    static bool isSerial(const std::shared_ptr<TermModel> &session);

    TermState &m_state;
    QVBoxLayout *m_column;
    QHBoxLayout *m_row;
    TermPane *m_main;
    PaneDivider *m_divider;
    TermPane *m_split;
    PanelDragHandle *m_handle;
    ToolPanel *m_tool;
    QPointer<QWidget> m_statusBar;
    QString m_statusSession;
};
