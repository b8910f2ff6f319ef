#pragma once

#include "base/result.h"
#include "timed_samples.h"

#include <functional>
#include <optional>
#include <vector>

// One of the programs timed on a payload, with the runs it gets and what it measured so far.
struct Contender
{
    using Once = std::function<std::optional<TimedRun>()>;
    Contender(const char *name, int runs, Once once) : name(name), runs(runs), once(std::move(once)) {}

    const char *name;
    int runs;
    Once once;
    TimedSamples samples;
};

// Every contender's runs in rounds, each round starting one contender further on, so a slow spell of the
// machine falls on each of them in turn rather than always on the same one.
class ContenderRounds
{
public:
    // Fails at the first run that did not finish, naming its contender.
    static Status run(std::vector<Contender> &contenders);
};
