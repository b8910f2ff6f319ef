#pragma once

#include "view/desktop/home/system_window_actions.h"
#include "view/index/shell_page_fixture.h"

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class HomePage;
class QWidget;

namespace home_page_test {

// Notes what would have gone to the window manager.
class RecordingWindowActions : public SystemWindowActions
{
public:
    void startMove(QWidget &) override { ++moves; }
    void startResize(QWidget &, Qt::Edges edges) override { resizes.append(edges); }

    int moves = 0;
    QList<Qt::Edges> resizes;
};

// A top-level window holding the home page, with the store, the online fake and the HTTP
// service behind it. The upload and the exit write into `steps` instead of leaving the process.
class HomePageFixture : public ShellPageFixture
{
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 560;

    HomePageFixture();
    ~HomePageFixture() override;

    void openPage();
    // The terminal page with a session whose connection is refused at once, and its terminal.
    QWidget *terminalOfASession();
    // Mouse events straight to the widget, as the window system delivers them.
    static void sendMouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons);

    RecordingWindowActions actions;
    std::unique_ptr<QWidget> window;
    HomePage *page = nullptr;
    QStringList steps;
    // Set to answer the upload; an empty one leaves it hanging.
    std::function<void(std::function<void(Status)>)> upload;

private:
    QTemporaryDir m_keys;
};

} // namespace home_page_test
