// The game manager's pattern: one list of N component ticks, invoked once a frame, against a
// plain loop of the same calls; and ticks leaving and joining a list of N (components switched
// off and on), against the same changes to a list of 1,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Paired.hpp"
#include "engine/callbacks/CallbackList.hpp"
#include "engine/core/World.hpp"

namespace {

// As the game's ticked components are: the tick is a virtual of an interface they implement.
class Ticked {
public:
    virtual ~Ticked() = default;
    virtual void TickUpdate() = 0;
};

class Ticker final : public spn::Component, public Ticked {
public:
    bool WantsUpdates() const override { return false; }
    void TickUpdate() override { ++ticks; }
    int64_t ticks = 0;
};

std::vector<Ticker*> Populate(spn::World& world, int64_t n) {
    std::vector<Ticker*> tickers;
    tickers.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) tickers.push_back(&world.CreateObject("ticked").AddComponent<Ticker>());
    return tickers;
}

spn::CallbackList<> ListOf(const std::vector<Ticker*>& tickers) {
    std::vector<spn::Callback<>> entries;
    entries.reserve(tickers.size());
    for (Ticker* t : tickers) entries.emplace_back(t, &Ticker::TickUpdate);
    return spn::CallbackList<>(std::move(entries));
}

void BM_TickListInvoke(benchmark::State& state) {
    spn::World world;
    const auto tickers = Populate(world, state.range(0));
    const std::vector<Ticked*> plain(tickers.begin(), tickers.end());
    const spn::CallbackList<> ticks = ListOf(tickers);
    const auto n = static_cast<double>(state.range(0));
    bench::RunPaired(
        state, {"list_ns/tick", n},
        [&] {
            ticks.Invoke();
            benchmark::ClobberMemory();
        },
        {"plain_ns/tick", n},
        [&] {
            for (Ticked* t : plain) t->TickUpdate();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_TickListInvoke)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A round switches kChanges ticks off and on again, spread over the list, as components go
// inactive and come back, each one a Remove and an Add.
constexpr int kChanges = 64;

struct Churned {
    spn::World world;
    std::vector<Ticker*> tickers;
    spn::CallbackList<> list;
    uint64_t next = 0;

    explicit Churned(int64_t n) : tickers(Populate(world, n)), list(ListOf(tickers)) {}
    void Round() {
        for (int i = 0; i < kChanges; ++i) {
            next = next * 6364136223846793005ull + 1442695040888963407ull;
            Ticker* t = tickers[(next >> 33) % tickers.size()];
            list = list.Remove(t, &Ticker::TickUpdate);
            list = list.Add(t, &Ticker::TickUpdate);
        }
    }
};

void BM_TickListChanges(benchmark::State& state) {
    Churned large(state.range(0));
    Churned small(1000);
    bench::RunPaired(
        state, {"ns/change", 2.0 * kChanges}, [&] { large.Round(); }, {"ns/change@1000", 2.0 * kChanges},
        [&] { small.Round(); }, "growth");
}
BENCHMARK(BM_TickListChanges)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
