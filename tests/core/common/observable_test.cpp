/*
 * Checks when a single observable value notifies: on a change, on the first assignment even if it
 * equals the initial value, and on an explicit refresh.
 */
#include "core/common/observable.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {
TEST(ObservableTest, NotifiesOnChangeAndOnTheFirstAssignment)
{
    const struct
    {
        const char *name;
        int initial;
        std::vector<int> assigned;
        // Paired by index with the assignments. Starting from 3, assigning 4, 3, 3 notifies twice:
        // the last 3 repeats the current value.
        std::vector<bool> notifies;
    } cases[] = {
        {"first assignment equal to the initial value", 0, {0, 0, 1}, {true, false, true}},
        {"first assignment different", 0, {5, 5, 6, 5}, {true, false, true, true}},
        {"back to the initial value", 3, {4, 3, 3}, {true, true, false}},
    };
    for (const auto &c : cases) {
        // A new object for each case, since the first assignment is treated differently from later
        // ones.
        Observable<int> observable(c.initial);
        int notifications = 0;
        observable.subscribe([&] { ++notifications; });
        for (size_t i = 0; i < c.assigned.size(); ++i) {
            const int before = notifications;
            observable.set(c.assigned[i]);
            EXPECT_EQ(notifications - before, c.notifies[i] ? 1 : 0) << c.name << ", assignment " << i;
            EXPECT_EQ(observable.value(), c.assigned[i]) << c.name;
        }
    }
}

TEST(ObservableTest, RefreshNotifiesWithoutAChange)
{
    Observable<QString> observable(QStringLiteral("dark"));
    int notifications = 0;
    observable.subscribe([&] { ++notifications; });
    // No value has been assigned yet, so this notification comes from refresh alone.
    observable.refresh();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(observable.value(), QStringLiteral("dark"));
}
}
