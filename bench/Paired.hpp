#pragma once
// The project's figure and the baseline it is held to, timed in one run: one round of each in
// turn (their order swapped every round, so neither always finds the caches the other left),
// so that a loaded machine weighs on both alike. The benchmark's own time is the figure's;
// counters give both per item, as medians of the rounds, and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One side of a pair: its counter's name and how many items a round of it handles.
struct Side {
    std::string name;
    double items;
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Seconds that `run` takes.
template <class F>
double Seconds(F& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Untimed work around each round of one side (making what it consumes, warming what it reads,
// measuring what it left).
struct Around {
    std::function<void()> before = [] {};
    std::function<void()> after = [] {};
};

// Register with ->UseManualTime(). Counters: figure.name and baseline.name in ns per item,
// and `ratio` (figure over baseline, per item).
template <class Figure, class Baseline>
void RunPaired(benchmark::State& state, const Side& figureSide, Figure&& figure, const Side& baselineSide,
               Baseline&& baseline, const std::string& ratio = "ratio", const Around& aroundFigure = {},
               const Around& aroundBaseline = {}) {
    const auto timed = [](auto& run, const Around& around) {
        around.before();
        const double seconds = Seconds(run);
        around.after();
        return seconds;
    };
    std::vector<double> figures, baselines;
    bool figureFirst = true;
    for (auto _ : state) {
        double f = 0.0, b = 0.0;
        if (figureFirst) {
            f = timed(figure, aroundFigure);
            b = timed(baseline, aroundBaseline);
        } else {
            b = timed(baseline, aroundBaseline);
            f = timed(figure, aroundFigure);
        }
        figureFirst = !figureFirst;
        state.SetIterationTime(f);
        figures.push_back(f);
        baselines.push_back(b);
    }
    const double perFigure = Median(figures) / figureSide.items * 1e9;
    const double perBaseline = Median(baselines) / baselineSide.items * 1e9;
    state.counters[figureSide.name] = perFigure;
    state.counters[baselineSide.name] = perBaseline;
    state.counters[ratio] = perBaseline > 0.0 ? perFigure / perBaseline : 0.0;
}

}  // namespace bench
