#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/routine/RoutineWaits.hpp"

namespace spn::test {

// A component that routines run on, writing down what happens and in which frame.
// The journal is shared so that it outlives the component (and the world's teardown).
struct RoutineJournal {
    std::vector<std::string> entries;
    void Add(const World& world, const std::string& what) {
        entries.push_back(what + "@" + std::to_string(world.time.frameCount));
    }
};

class RoutineProbe : public Component {
public:
    explicit RoutineProbe(std::shared_ptr<RoutineJournal> journal) : journal(std::move(journal)) {}
    void Update() override { ++updates; }
    void Note(const std::string& what) { journal->Add(world(), what); }

    std::shared_ptr<RoutineJournal> journal;
    int updates = 0;
};

// Notes its end in the journal when the routine frame holding it is destroyed.
struct FrameGuard {
    std::shared_ptr<RoutineJournal> journal;
    const World* world;
    std::string label;
    ~FrameGuard() { journal->Add(*world, label + " frame gone"); }
};

}  // namespace spn::test
