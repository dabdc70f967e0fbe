// The game manager's pattern: one list of N component ticks, invoked once a frame, against a
// plain loop of the same calls; and ticks leaving and joining a list of N (components switched
// off and on), against the same changes to a hash table of N.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Paired.hpp"
#include "engine/callbacks/CallbackList.hpp"
#include "engine/core/World.hpp"

namespace {

// As the game's ticked components are: final classes of their own whose tick is a virtual of
// an interface they implement; two of them, so that the plain loop's calls stay virtual.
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

class OtherTicker final : public spn::Component, public Ticked {
public:
    bool WantsUpdates() const override { return false; }
    void TickUpdate() override { ticks += 2; }
    int64_t ticks = 0;
};

struct Tickers {
    std::vector<Ticker*> ones;
    std::vector<OtherTicker*> others;
    std::vector<Ticked*> all;  // in the order they were made, one of each kind in turn
};

Tickers Populate(spn::World& world, int64_t n) {
    Tickers t;
    for (int64_t i = 0; i < n; ++i) {
        spn::GameObject& object = world.CreateObject("ticked");
        if (i % 2 == 0)
            t.all.push_back(t.ones.emplace_back(&object.AddComponent<Ticker>()));
        else
            t.all.push_back(t.others.emplace_back(&object.AddComponent<OtherTicker>()));
    }
    return t;
}

// A component's tick as the game manager adds it.
template <class T>
spn::Callback<> TickOf(T* component) {
    return spn::Callback<>::Of<&T::TickUpdate>(component, [](T& t) { t.TickUpdate(); });
}

spn::CallbackList<> ListOf(const Tickers& t) {
    std::vector<spn::Callback<>> entries;
    entries.reserve(t.all.size());
    for (size_t i = 0; i < t.all.size(); ++i)
        entries.push_back(i % 2 == 0 ? TickOf(t.ones[i / 2]) : TickOf(t.others[i / 2]));
    return spn::CallbackList<>(std::move(entries));
}

void BM_TickListInvoke(benchmark::State& state) {
    spn::World world;
    const Tickers tickers = Populate(world, state.range(0));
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
            for (Ticked* t : tickers.all) t->TickUpdate();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_TickListInvoke)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A round switches kChanges ticks off and on again, spread over the list, as components go
// inactive and come back, each one a Remove and an Add; against the same changes to a plain
// hash table of the same size, the cost of any O(1) structure for them.
constexpr int kChanges = 64;

struct Churned {
    spn::World world;
    Tickers tickers;
    spn::CallbackList<> list;
    std::unordered_map<const void*, size_t> table;
    uint64_t next = 0;

    explicit Churned(int64_t n) : tickers(Populate(world, n)), list(ListOf(tickers)) {
        for (size_t i = 0; i < tickers.all.size(); ++i) table.emplace(tickers.all[i], i);
    }
    Ticker* Pick() {
        next = next * 6364136223846793005ull + 1442695040888963407ull;
        return tickers.ones[(next >> 33) % tickers.ones.size()];
    }
    void Round() {
        for (int i = 0; i < kChanges; ++i) {
            Ticker* t = Pick();
            list = list.Remove(t, &Ticker::TickUpdate);
            list = list.Add(TickOf(t));
        }
    }
    void TableRound() {
        for (int i = 0; i < kChanges; ++i) {
            Ticker* t = Pick();
            table.erase(t);
            table.emplace(t, i);
        }
    }
};

void BM_TickListChanges(benchmark::State& state) {
    Churned churned(state.range(0));
    bench::RunPaired(
        state, {"ns/change", 2.0 * kChanges}, [&] { churned.Round(); }, {"hash_table_ns/change", 2.0 * kChanges},
        [&] { churned.TableRound(); });
}
BENCHMARK(BM_TickListChanges)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
