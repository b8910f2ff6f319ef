#pragma once

#include "view/desktop/home/quit_flow.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class AiLogic;
class AiPanelFrame;
class AppGlobals;
class BackgroundPicture;
class CaptionButtons;
class IndexPage;
class QuitDialog;
class ResizeGrip;
class SystemWindowActions;

// The one root page of the main window, which has no system title bar: background picture,
// the route page with the resize border over its edges, the drag band along the top, the
// floating assistant panel and the caption buttons, bottom to top. It also turns every close
// request of the window into the quit flow.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    // `window` becomes the parent; moves and resizes go to the window manager, the upload is the
    // online backup and the exit ends the event loop.
    explicit HomePage(QWidget *window);
    HomePage(QWidget *window, SystemWindowActions &actions, QuitFlow::Upload upload, QuitFlow::Exit exit);

    IndexPage *content() const { return m_content; }
    BackgroundPicture *background() const { return m_background; }
    CaptionButtons *captionButtons() const { return m_caption; }
    AiPanelFrame *aiPanel() const { return m_aiPanel; }
    const std::vector<ResizeGrip *> &resizeGrips() const { return m_grips; }
    // The open confirmation, or null.
    QuitDialog *quitDialog() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestQuit();
    void followTheme();

    AppGlobals &m_globals;
    AiLogic &m_ai;
    QuitFlow m_quit;
    BackgroundPicture *m_background;
    IndexPage *m_content;
    std::vector<ResizeGrip *> m_grips;
    AiPanelFrame *m_aiPanel;
    CaptionButtons *m_caption;
    QPointer<QuitDialog> m_quitDialog;
};
