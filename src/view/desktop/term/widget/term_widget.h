#pragma once

#include "core/logic/config/config_key.h"
#include "view/desktop/term/widget/term_actions.h"
#include "view/desktop/term/widget/term_key_handler.h"

#include <QWidget>

#include <memory>

class AiLogic;
class DisconnectedNotice;
class TermHintBox;
class TermLogic;
class TermModel;
class TermPlaceholder;
class TerminalEmulator;
class TerminalView;

// The terminal of one tab pane: follows the pane's active session and shows its terminal, a
// placeholder while the tool panel moves, a notice while the session is disconnected, and the
// command-hint box. Keys go through the key handler first. Its view's frame clock runs, each frame,
// the session's highlighting, the painting, then the notice's backdrop.
class TermWidget : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kSelectCopySetting = QString::fromLatin1(config_key::selectCopy.name);

    explicit TermWidget(int pane, QWidget *parent = nullptr);
    ~TermWidget() override;

    int pane() const { return m_pane; }
    // The pane's active session, or null while the pane holds none.
    std::shared_ptr<TermModel> session() const;
    // Null until the pane's first session is shown.
    TerminalView *terminalView() const { return m_view; }
    DisconnectedNotice *notice() const { return m_notice; }
    TermPlaceholder *placeholder() const { return m_placeholder; }

    // True when the key is consumed; the terminal's key callback.
    bool handleKeyEvent(QKeyEvent *event) { return m_keys.handleKeyEvent(event); }
    // Takes the stored font size into the shared state and this view.
    void loadConfig();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void subscribe();
    void start();
    void rebuild();
    void follow(std::shared_ptr<TermModel> session);
    void mountView(TerminalEmulator &term);
    void applyStyle();
    void applyTheme();
    void applyBackground();
    void layoutLayers();
    void copySelection(const QString &text);
    void rightClick(const QPoint &position);
    void scheduleAction(const QString &name, const std::shared_ptr<TermModel> &session);
    void refreshNotice();

    const int m_pane;
    TermLogic &m_logic;
    TermActions m_actions;
    // Kept while shown: the view paints this session's terminal, also after its tab closed.
    std::shared_ptr<TermModel> m_shown;
    QMetaObject::Connection m_statusWatch;
    TerminalView *m_view = nullptr;
    DisconnectedNotice *m_notice = nullptr;
    TermPlaceholder *m_placeholder;
    TermHintBox *m_hints;
    TermKeyHandler m_keys;
};
