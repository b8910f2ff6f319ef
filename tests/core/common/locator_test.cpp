/*
 * Checks the lifecycle of objects held by the type-keyed locator: construction, start through
 * onInit, lookup and destruction. The helper types append to one global journal, and the tests
 * compare it as an exact sequence, so an extra, absent or reordered step fails. The locator is
 * global as well; the fixture empties the journal before each test and the locator after it.
 */
#include "core/common/locator.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
// Each object writes its life into the journal, so a test can read what the locator did.
QStringList journal;

// Each character makes a distinct type with its own place in the locator. The tag defaults to that
// character, so Service<'a'> logs "construct a" unless a test passes another tag.
template <char Name>
struct Service
{
    explicit Service(QString tag = QString(1, QLatin1Char(Name))) : tag(std::move(tag))
    {
        // The parameter hides the member and has been moved from, hence this->tag.
        journal << QStringLiteral("construct ") + this->tag;
    }
    ~Service() { journal << QStringLiteral("destroy ") + tag; }
    void onInit() { journal << QStringLiteral("init ") + tag; }
    QString tag;
};

// Has no onInit: registering it must still compile and work.
struct Plain
{
    int value = 7;
};

struct State
{
    State() { journal << QStringLiteral("construct state"); }
};

// Like a repository: its constructor registers its state and keeps whichever one is registered.
struct Repository
{
    Repository() : state(Locator::put<State>()) { journal << QStringLiteral("construct repository"); }
    void onInit()
    {
        journal << QStringLiteral("init repository");
        // Registers from inside a running onInit, so the locator has to cope with a nested put.
        Locator::put<Service<'w'>>();
    }
    State &state;
};

class LocatorTest : public ::testing::Test
{
protected:
    void SetUp() override { journal.clear(); }
    // The destroy entries written here are wiped by the next SetUp.
    void TearDown() override { Locator::reset(); }
};

TEST_F(LocatorTest, FirstRegistrationWinsAndOnlyItStarts)
{
    Service<'a'> &first = Locator::put<Service<'a'>>(QStringLiteral("first"));
    Service<'a'> &second = Locator::put<Service<'a'>>(QStringLiteral("second"));
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(&Locator::get<Service<'a'>>(), &first);
    EXPECT_EQ(Locator::find<Service<'a'>>(), &first);
    // The losing object is built before it is dropped, but its onInit must not run.
    EXPECT_EQ(journal, QStringList({"construct first", "init first", "construct second", "destroy second"}));
}

TEST_F(LocatorTest, TypesWithoutOnInitAndAbsentTypes)
{
    EXPECT_EQ(Locator::find<Plain>(), nullptr);
    EXPECT_EQ(Locator::put<Plain>().value, 7);
    EXPECT_EQ(Locator::get<Plain>().value, 7);
    EXPECT_EQ(Locator::find<Service<'a'>>(), nullptr) << "types are told apart";
}

TEST_F(LocatorTest, GetOrPutConstructsOnlyWhenAbsent)
{
    Service<'a'> &made = Locator::getOrPut<Service<'a'>>(QStringLiteral("made"));
    Service<'a'> &again = Locator::getOrPut<Service<'a'>>(QStringLiteral("unused"));
    EXPECT_EQ(&again, &made);
    // Unlike put, no "construct unused" appears: the second object is never built.
    EXPECT_EQ(journal, QStringList({"construct made", "init made"}));
}

TEST_F(LocatorTest, SecondRepositoryIsDroppedAndSharesTheRegisteredState)
{
    Repository &first = Locator::put<Repository>();
    Repository &second = Locator::put<Repository>();
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(&first.state, &Locator::get<State>());
    EXPECT_NE(Locator::find<Service<'w'>>(), nullptr) << "onInit may register more";
    // The second put builds another State and another Repository. Neither is initialised, and the
    // reference kept by the first repository still points at the registered State.
    EXPECT_EQ(journal, QStringList({"construct state", "construct repository", "init repository", "construct w",
                                    "init w", "construct state", "construct repository"}));
}

TEST_F(LocatorTest, ResetDestroysNewestFirstAndForgets)
{
    Locator::put<Service<'a'>>();
    Locator::put<Service<'b'>>();
    Locator::put<Service<'c'>>();
    // Drops the construct and init entries, leaving just the order of destruction to compare.
    journal.clear();
    Locator::reset();
    EXPECT_EQ(journal, QStringList({"destroy c", "destroy b", "destroy a"}));
    EXPECT_EQ(Locator::find<Service<'a'>>(), nullptr);
}

TEST_F(LocatorTest, GetOfAnAbsentTypeIsAProgrammingFault)
{
    // This style runs the dying statement in a freshly started process, which suits a binary that
    // may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Locator::get<Plain>(), "not registered");
}
}
