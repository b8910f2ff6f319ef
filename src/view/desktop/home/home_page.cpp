/*
 * Builds the window's root page from child widgets that resizeEvent() places by hand, without a
 * layout, and filters the window's events to turn a close into the quit flow. The controllers are
 * registered among the first members, because the quit flow built after them looks one up. Changes
 * of the background picture or theme in the shared globals reach the children through the
 * connections made in the constructor.
 */
#include "view/desktop/home/home_page.h"

#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/home/ai_panel_frame.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/home/background_picture.h"
#include "view/desktop/home/caption_buttons.h"
#include "view/desktop/home/drag_strip.h"
#include "view/desktop/home/home_logic.h"
#include "view/desktop/home/native_window_actions.h"
#include "view/desktop/home/quit_dialog.h"
#include "view/desktop/home/resize_grip.h"
#include "view/desktop/index/index_page.h"

#include <QCloseEvent>

#include <utility>

namespace {
// The corners come last, so their grips are created later and lie above the edge grips where they
// overlap.
const Qt::Edges kGripEdges[] = {
    Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge,
    Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
    Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge,
};

// The controllers the page and its neighbours look up, in this order.
AiLogic &registerControllers()
{
    Locator::getOrPut<HomeLogic>();
    AiLogic &ai = Locator::getOrPut<AiLogic>();
    Locator::getOrPut<ConfigServiceLogic>();
    return ai;
}
} // namespace

HomePage::HomePage(QWidget *window)
    : HomePage(window, NativeWindowActions::instance(), QuitFlow::defaultUpload(), QuitFlow::defaultExit())
{
}

HomePage::HomePage(QWidget *window, SystemWindowActions &actions, QuitFlow::Upload upload, QuitFlow::Exit exit)
    : QWidget(window)
    , m_globals(AppGlobals::shared())
    , m_ai(registerControllers())
    , m_quit(Locator::get<ConfigServiceLogic>(), std::move(upload), std::move(exit))
    , m_background(new BackgroundPicture(this))
    , m_content(new IndexPage(this))
{
    // Siblings stack in the order they are created, the latest on top. The grips therefore follow
    // the content, and the caption buttons come last so that the grips and the panel cannot cover
    // them.
    for (Qt::Edges edges : kGripEdges)
        m_grips.push_back(new ResizeGrip(edges, actions, this));
    // The content owns it.
    new DragStrip(*m_content, actions);
    m_aiPanel = new AiPanelFrame(m_ai, this);
    m_caption = new CaptionButtons(this);
    m_background->setPath(m_globals.backGroundImg.value());
    connect(&m_globals.backGroundImg, &ObservableBase::changed, this,
            [this] { m_background->setPath(m_globals.backGroundImg.value()); });
    connect(&m_globals.mainThemeModel, &ObservableBase::changed, this, &HomePage::followTheme);
    // The connection covers later changes only, so the current theme is applied once here.
    followTheme();
    window->installEventFilter(this);
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parentWidget())
        return false;
    if (event->type() == QEvent::WindowActivate)
        update();
    if (event->type() != QEvent::Close)
        return false;
    // The window stays; only a confirmed quit ends the process.
    event->ignore();
    requestQuit();
    // True keeps the event from the window's own close handling, and the ignored event makes
    // QWidget::close() return false.
    return true;
}

void HomePage::resizeEvent(QResizeEvent *)
{
    m_background->setGeometry(rect());
    m_content->setGeometry(rect());
    for (ResizeGrip *grip : m_grips)
        grip->place(size());
    m_caption->move(width() - CaptionButtons::kWidth, 0);
}

QuitDialog *HomePage::quitDialog() const
{
    return m_quitDialog;
}

void HomePage::requestQuit()
{
    // A further close request is dropped while the dialog is open or the quit flow runs, so
    // neither starts twice.
    if (m_quitDialog || m_quit.isRunning())
        return;
    m_quitDialog = new QuitDialog(this);
    connect(m_quitDialog, &QuitDialog::cancelled, this, [this] { m_quitDialog = nullptr; });
    connect(m_quitDialog, &QuitDialog::confirmed, this, [this] {
        // Cleared before the flow starts, so quitDialog() no longer returns a dialog that has been
        // answered.
        m_quitDialog = nullptr;
        m_quit.run();
    });
}

void HomePage::followTheme()
{
    m_caption->setDark(m_globals.mainThemeModel.value() == ThemeColorController::kDarkThemeModel);
}
