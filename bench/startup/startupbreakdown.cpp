/*
 * Turns start-up logs into medians per step and per kind of work. addRun reads one log, places its
 * marks in milliseconds after the spawn, sums its spans by name, and appends at most one value per
 * name to the stored series. json and table only read those series and take the medians afresh,
 * dividing nothing by run until then, so the run count must grow with every accepted log.
 */
#include "startupbreakdown.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "stats.h"

namespace {

std::string number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A run that lacks a step or a kind of work counts as 0 for it: the medians
// are over every run.
double medianOver(const std::vector<double>& values, int runs)
{
    std::vector<double> all = values;
    // Pads with zeros: 4 and 6 over three runs become 4, 6, 0, whose median is 4. Nothing is cut
    // off as long as a series gains at most one value per run.
    all.resize(static_cast<std::size_t>(runs), 0.0);
    return stats::median(all);
}

} // namespace

// New names go to the end, so output follows the order of first appearance. The reference holds
// only until the list next grows.
StartupBreakdown::Series& StartupBreakdown::seriesFor(std::vector<Series>& list, const std::string& name)
{
    for (Series& series : list)
        if (series.name == name)
            return series;
    list.push_back(Series{name, {}, {}});
    return list.back();
}

bool StartupBreakdown::addRun(const std::string& logFile, std::int64_t spawnNs, std::int64_t firstSwapNs)
{
    std::ifstream in(logFile);
    std::set<std::string> seenSteps;
    std::map<std::string, std::pair<double, double>> work; // kind -> (ms, count)
    std::vector<std::string> workOrder;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::string name;
        long long at = 0;
        long long took = 0;
        fields >> kind >> name >> at;
        // The name is inserted last, after the number has parsed, so a malformed mark cannot block
        // a later good one.
        if (kind == "mark" && fields && seenSteps.insert(name).second) {
            // A step seen again (a second scene) keeps its first moment.
            seriesFor(_steps, name).ms.push_back(static_cast<double>(at - spawnNs) / 1.0e6);
        } else if (kind == "span" && (fields >> took)) {
            if (!work.count(name))
                workOrder.push_back(name);
            // Spans of 2000000 and 3000000 ns under one name give 5.0 ms and a count of 2.
            work[name].first += static_cast<double>(took) / 1.0e6;
            work[name].second += 1.0;
        }
    }
    // A missing file ends here too, as it yields no lines. Nothing has been stored yet, so the
    // rejected run leaves the medians alone.
    if (seenSteps.empty())
        return false;
    seriesFor(_steps, "swapped").ms.push_back(static_cast<double>(firstSwapNs - spawnNs) / 1.0e6);
    for (const std::string& name : workOrder) {
        Series& series = seriesFor(_work, name);
        series.ms.push_back(work[name].first);
        series.counts.push_back(work[name].second);
    }
    ++_runs;
    return true;
}

std::string StartupBreakdown::json(const std::string& bench, const std::string& impl) const
{
    std::string text = "{\"bench\": \"" + bench + "\", \"impl\": \"" + impl + "\", \"runs\": " + std::to_string(_runs) +
                       ", \"steps\": [";
    for (std::size_t i = 0; i < _steps.size(); ++i)
        text += std::string(i ? ", " : "") + "{\"step\": \"" + _steps[i].name +
                "\", \"ms_median\": " + number("%.3f", medianOver(_steps[i].ms, _runs)) + "}";
    text += "], \"work\": [";
    for (std::size_t i = 0; i < _work.size(); ++i)
        text += std::string(i ? ", " : "") + "{\"work\": \"" + _work[i].name +
                "\", \"ms_median\": " + number("%.3f", medianOver(_work[i].ms, _runs)) +
                ", \"count_median\": " + number("%.1f", medianOver(_work[i].counts, _runs)) + "}";
    return text + "]}";
}

std::string StartupBreakdown::table(const std::string& title) const
{
    std::string text = title + ", medians of " + std::to_string(_runs) +
                       " runs\n  step            ms since spawn   ms since the step before\n";
    double previous = 0.0;
    for (const Series& step : _steps) {
        const double at = medianOver(step.ms, _runs);
        text += "  " + step.name + std::string(step.name.size() < 16 ? 16 - step.name.size() : 1, ' ') +
                number("%14.1f", at) + number("%14.1f", at - previous) + "\n";
        // The last column subtracts neighbouring medians: steps at 12.0 and 30.5 show 18.5 for the
        // second.
        previous = at;
    }
    text += "  work inside the steps   ms (summed)   count\n";
    for (const Series& work : _work)
        text += "  " + work.name + std::string(work.name.size() < 16 ? 16 - work.name.size() : 1, ' ') +
                number("%14.1f", medianOver(work.ms, _runs)) + number("%10.0f", medianOver(work.counts, _runs)) + "\n";
    return text;
}
