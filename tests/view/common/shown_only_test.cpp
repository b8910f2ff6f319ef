/*
 * Checks that an animation tied to a widget is held while that widget cannot be seen and goes on
 * when it can. Each case builds a fresh window, starts the animation before showing it, then
 * conceals and reveals it in its own way. The animation loops without end, so a state other than
 * Running cannot come from its having finished.
 */
#include "view/common/shown_only.h"

#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window with a page holding the animated widget, as the main window holds its pages.
struct AnimatedWindow
{
    AnimatedWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        (new QVBoxLayout(page))->addWidget(widget);
        animation->setDuration(200);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        // A loop count of -1 repeats until stopped.
        animation->setLoopCount(-1);
        // Set up before the first start, so that even a start in a hidden window is caught.
        ShownOnly::follow(animation, widget);
        window.resize(200, 200);
    }

    // The window owns the rest: the layouts make page and widget its descendants, and the
    // animation is a child of widget, so nothing needs deleting by hand.
    QWidget window;
    QWidget *page = new QWidget;
    QWidget *widget = new QWidget;
    QVariantAnimation *animation = new QVariantAnimation(widget);
};

TEST(ShownOnlyTest, AnEndlessAnimationRunsOnlyWhileItsWidgetCanBeSeen)
{
    using State = QAbstractAnimation::State;
    struct Case
    {
        const char *what;
        std::function<void(AnimatedWindow &)> conceal;
        std::function<void(AnimatedWindow &)> reveal;
    };
    // Hiding the page hides the widget, but minimising leaves it visible in Qt's terms, so the two
    // need different detection.
    const Case cases[] = {
        {"a page in the background", [](AnimatedWindow &w) { w.page->hide(); }, [](AnimatedWindow &w) { w.page->show(); }},
        {"a minimised window", [](AnimatedWindow &w) { w.window.setWindowState(Qt::WindowMinimized); },
         [](AnimatedWindow &w) { w.window.setWindowState(Qt::WindowNoState); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AnimatedWindow shown;
        shown.animation->start();
        EXPECT_EQ(shown.animation->state(), State::Paused) << "started before the window was shown";
        shown.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
        EXPECT_EQ(shown.animation->state(), State::Running);

        c.conceal(shown);
        EXPECT_EQ(shown.animation->state(), State::Paused);
        // A running animation would move on within the 60 ms wait, so an unchanged time shows that
        // it is really held, not just reported as paused.
        const int heldAt = shown.animation->currentTime();
        QTest::qWait(60);
        EXPECT_EQ(shown.animation->currentTime(), heldAt);
        // A restart must not get round the hold: start() alone would set it running again.
        shown.animation->stop();
        shown.animation->start();
        EXPECT_EQ(shown.animation->state(), State::Paused) << "started while nobody sees it";

        c.reveal(shown);
        EXPECT_EQ(shown.animation->state(), State::Running);
    }
}

} // namespace
