#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the runs as the console reporter does and keeps the fastest repetition of each case in
// microseconds, by its name ("function" or "function/arguments"): other work on the machine only
// adds time.
class FastestReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> fastestUs;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& r : runs)
        {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0)
                continue;
            const double us = r.GetAdjustedRealTime();
            const auto name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            auto it = fastestUs.find (name);
            if (it == fastestUs.end() || us < it->second)
                fastestUs[name] = us;
        }
    }
};
