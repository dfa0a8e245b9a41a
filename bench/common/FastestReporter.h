#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Prints the runs as usual and keeps each case's fastest repetition in milliseconds: on a shared
// machine other work only adds time, so the minimum is the steadiest estimate of what the code
// itself costs. A case is named "function" or, with arguments, "function/args".
class FastestReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> fastestMs;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& r : runs)
        {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0)
                continue;
            const double ms = r.GetAdjustedRealTime() * 1.0e3 / benchmark::GetTimeUnitMultiplier (r.time_unit);
            const auto name = r.run_name.args.empty() ? r.run_name.function_name
                                                      : r.run_name.function_name + "/" + r.run_name.args;
            auto it = fastestMs.find (name);
            if (it == fastestMs.end() || ms < it->second)
                fastestMs[name] = ms;
        }
    }
};
