/*
 * Checks the carousel of new features against a clock that moves on demand, so its delays are
 * tested without waiting for them. The fixture installs that clock, and since the open carousel is
 * reached through one static opened(), it also removes one left over by a case. The cases follow
 * the delayed main button, the stored flag that decides whether the carousel comes again, the ways
 * of closing it refuses, and what happens when two widgets ask for it or it vanishes too early.
 */
#include "core/common/locator.h"
#include "core/logic/logic_fixture.h"
#include "core/storage/store_helper.h"
#include "view/desktop/term/widget/carousel_clock.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/new_features_carousel.h"
#include "view/desktop/term/widget/term_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Time moves only when the test says so.
class ManualClock : public CarouselClock
{
public:
    // Runs nothing itself, not even for a delay of 0; the work waits for advance(). The due time
    // is absolute: a delay of 1000 asked for at 2100 falls due at 3100, however the time until
    // then is cut up.
    void after(int ms, QObject *context, std::function<void()> work) override
    {
        m_waiting.push_back({m_now + ms, context, std::move(work)});
    }

    // Due work is taken out of m_waiting before any of it runs, because it may call after() and
    // change the vector. Whatever it adds waits for the next advance(), even if it is due already.
    void advance(int ms)
    {
        m_now += ms;
        std::vector<Waiting> due;
        // Moving the entry out leaves it hollow, which is fine only because returning true erases
        // it. Work that falls due in the same step runs in the order it was asked for, not by due
        // time.
        std::erase_if(m_waiting, [&](Waiting &waiting) {
            if (waiting.at > m_now)
                return false;
            due.push_back(std::move(waiting));
            return true;
        });
        for (Waiting &waiting : due) {
            // Null once the context has been destroyed, and then the work is dropped, as it may
            // refer to that object. The check stands directly before each call because earlier
            // work may have deleted the context.
            if (waiting.context)
                waiting.work();
        }
    }

private:
    struct Waiting
    {
        // In milliseconds on the scale of m_now, which starts at 0 for each fixture.
        qint64 at;
        QPointer<QObject> context;
        std::function<void()> work;
    };
    qint64 m_now = 0;
    std::vector<Waiting> m_waiting;
};

// Three slides, so the last one has index 2, the index finish() and the last case go to.
const QList<FeatureItem> kSlides{{QStringLiteral("一"), QStringLiteral("第一页"), QStringLiteral("static/img/new_features/auto_term.svg")},
                                 {QStringLiteral("二"), QStringLiteral("第二页"), QStringLiteral("static/img/new_features/sc.svg")},
                                 {QStringLiteral("三"), QStringLiteral("第三页"), QStringLiteral("static/img/new_features/upload_folder.svg")}};

class NewFeaturesCarouselTest : public LogicFixture
{
protected:
    NewFeaturesCarouselTest()
    {
        // Must be in place before a carousel asks for its first delay. Only the address is handed
        // over, so the destructor takes it back before the member is destroyed.
        CarouselClock::replace(&clock);
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        window->show();
    }

    ~NewFeaturesCarouselTest() override
    {
        // Asking it to close would not end it, so it is deleted, while the window and the clock
        // still exist.
        if (NewFeaturesCarousel *open = NewFeaturesCarousel::opened())
            delete open;
        window.reset();
        CarouselClock::replace(nullptr);
    }

    // Returns null if no carousel opened, as happens once the flag is stored. settle() is needed
    // because the answer is not there when show() returns.
    NewFeaturesCarousel *shown()
    {
        NewFeaturesCarousel::show(kSlides);
        settle();
        return NewFeaturesCarousel::opened();
    }

    // Ends the carousel by the button on its last slide, where it is present without any advance
    // of the clock. A failed ASSERT leaves only this helper, and the calling test goes on.
    void finish(NewFeaturesCarousel *carousel, bool tick)
    {
        QPointer<NewFeaturesCarousel> guard(carousel);
        carousel->dontShowAgain()->setChecked(tick);
        carousel->goTo(2);
        ASSERT_NE(carousel->mainButton(), nullptr);
        EXPECT_EQ(carousel->mainButton()->text(), QStringLiteral("已阅"));
        carousel->mainButton()->click();
        settle();
        EXPECT_FALSE(guard) << "closed and gone";
    }

    ManualClock clock;
    std::unique_ptr<QWidget> window;
};

} // namespace

// The checks lie 100 ms to either side of each delay. At 1900 there is no button and at 2100 there
// is. The return to the first slide also happens at 2100, so the one second ends at 3100: nothing
// at 3000, the button at 3200.
TEST_F(NewFeaturesCarouselTest, TheMainButtonComesAfterTwoSecondsAndAgainOneAfterReturningToTheStart)
{
    NewFeaturesCarousel *carousel = shown();
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->mainButton(), nullptr);
    EXPECT_FALSE(carousel->previousButton()->isEnabled());
    clock.advance(1900);
    EXPECT_EQ(carousel->mainButton(), nullptr);
    clock.advance(200);
    ASSERT_NE(carousel->mainButton(), nullptr);
    EXPECT_EQ(carousel->mainButton()->text(), QStringLiteral("下一步"));

    carousel->mainButton()->click();
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_TRUE(carousel->previousButton()->isEnabled());
    carousel->previousButton()->click();
    EXPECT_EQ(carousel->currentIndex(), 0);
    EXPECT_EQ(carousel->mainButton(), nullptr);
    clock.advance(900);
    EXPECT_EQ(carousel->mainButton(), nullptr);
    clock.advance(200);
    EXPECT_NE(carousel->mainButton(), nullptr);
}

TEST_F(NewFeaturesCarouselTest, ShowsUntilFinishedWithTheTickForThisVersion)
{
    // Only the tick keeps the carousel away next time. A flag stored for another version counts as
    // no flag.
    const struct
    {
        const char *name;
        bool storedOther; // a flag of another version is there first
        bool tick;
        bool showsAgain;
    } cases[] = {
        {"no tick", false, false, true},
        {"another version stored, no tick", true, false, true},
        {"tick", false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        if (c.storedOther) {
            // The helper stores only its own version; an older client's flag is written directly.
            ASSERT_TRUE(wait([](auto done) {
                // done has to be called on both paths: with the error if the box does not open,
                // otherwise by put() when the value is written. Without that the wait would get no
                // answer.
                Locator::get<StoreHelper>().openBox(QStringLiteral("settings"), typeid(QString), [done](Result<StoreBox *> box) {
                    if (!box)
                        return done(Status::failure(box.error()));
                    box.value()->put(QStringLiteral("newFeatureShownVersion"), QStringLiteral("2.0.9"), done);
                });
            }).ok());
        }
        NewFeaturesCarousel *carousel = shown();
        ASSERT_NE(carousel, nullptr);
        finish(carousel, c.tick);
        EXPECT_EQ(shown() != nullptr, c.showsAgain);
    }
}

TEST_F(NewFeaturesCarouselTest, OnlyItsOwnButtonsEndIt)
{
    ASSERT_NE(shown(), nullptr);
    QTest::keyClick(NewFeaturesCarousel::opened(), Qt::Key_Escape);
    // Escape and close() are two separate ways out, and the carousel has to refuse both.
    NewFeaturesCarousel::opened()->close();
    EXPECT_TRUE(NewFeaturesCarousel::opened()->isVisible()) << "only its own buttons end it";
}

TEST_F(NewFeaturesCarouselTest, TwoStartingTerminalWidgetsOpenOneCarousel)
{
    Locator::put<TermLogic>();
    settle();
    auto *first = new TermWidget(TermState::kMainPane, window.get());
    auto *second = new TermWidget(TermState::kSplitPane, window.get());
    settle();
    int open = 0;
    // Counts the visible windows of this class, because opened() returns one pointer and could not
    // reveal a second carousel.
    for (QWidget *widget : QApplication::topLevelWidgets())
        open += qobject_cast<NewFeaturesCarousel *>(widget) != nullptr && widget->isVisible();
    EXPECT_EQ(open, 1);
    delete first;
    delete second;
}

TEST_F(NewFeaturesCarouselTest, ACarouselGoneBeforeTheFlagIsStoredLeavesTheStoreToFinish)
{
    NewFeaturesCarousel *carousel = shown();
    ASSERT_NE(carousel, nullptr);
    carousel->dontShowAgain()->setChecked(true);
    carousel->goTo(2);
    carousel->mainButton()->click();
    // Deleted between the click and the queued store, so the answer comes when the carousel is
    // gone. That the next shown() gives null proves the flag was written.
    delete carousel;
    settle();
    EXPECT_EQ(shown(), nullptr) << "the flag was stored all the same";
}
