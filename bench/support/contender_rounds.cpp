/*
 * Interleaves the timed runs of several contenders and stores each result in its contender's
 * samples, stopping at the first run that gives none.
 */
#include "contender_rounds.h"

#include <QString>

#include <algorithm>

Status ContenderRounds::run(std::vector<Contender> &contenders)
{
    int rounds = 0;
    for (const Contender &contender : contenders)
        rounds = std::max(rounds, contender.runs);
    const int count = int(contenders.size());
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < count; ++step) {
            // With three contenders the orders are 0 1 2, then 1 2 0, then 2 0 1.
            Contender &contender = contenders[(round + step) % count];
            if (round >= contender.runs)
                continue;
            const std::optional<TimedRun> run = contender.once();
            if (!run)
                return Status::failure(QStringLiteral("%1 did not finish").arg(QLatin1String(contender.name)));
            contender.samples.add(*run);
        }
    }
    return {};
}
