/*
 * Resets the engine's global state before and after each test and records the engine's callbacks
 * as text lines, so a test can check which steps ran and in what order. Probes added through the
 * fixture write to its one journal, so the steps of different objects fall into a single sequence.
 * Probes hold that journal by reference and must not write to it once the fixture is gone.
 */
#pragma once
// A fresh world for every test, and a probe component that writes what happens to it in a journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace enginetest {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    size_t Count(const std::string& line) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // Position of the first such line, or -1.
    long IndexOf(const std::string& line) const {
        // A missing line gives -1, which is less than every real position, so a test comparing two
        // positions must also check that the earlier line is there.
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
    }
    // Keeps journal order. The colon matters in a suffix: ":Update" picks "a:Update" but not
    // "a:LateUpdate", which plain "Update" would pick too.
    std::vector<std::string> Ending(const std::string& suffix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l);
        return out;
    }
};

// Writes "<id>:<Step>" for every engine step; hooks let a test act inside a step.
class Probe : public eng::Component {
public:
    Probe(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}

    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDestroy;
    const std::string& id() const { return id_; }

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { journal_.Add(id_ + ":OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { journal_.Add(id_ + ":LateUpdate"); }
    void OnDisable() override { journal_.Add(id_ + ":OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { journal_.Add(id_ + (paused ? ":Pause" : ":Resume")); }
    void OnApplicationQuit() override { journal_.Add(id_ + ":Quit"); }
    void OnTriggerEnter(eng::Collider& other) override { Contact("TriggerEnter", other); }
    void OnTriggerStay(eng::Collider& other) override { Contact("TriggerStay", other); }
    void OnTriggerExit(eng::Collider& other) override { Contact("TriggerExit", other); }
    void OnCollisionEnter(eng::Collider& other) override { Contact("CollisionEnter", other); }

private:
    // The line is written before the hook runs, so whatever the hook sets off appears after its
    // own step. An empty hook is skipped, as calling an empty std::function throws.
    void Note(const char* step, const std::function<void(Probe&)>& hook) {
        journal_.Add(id_ + ":" + step);
        if (hook) hook(*this);
    }
    void Contact(const char* step, eng::Collider& other);

    Journal& journal_;
    std::string id_;
};

// Records the other collider's object name and tag, as the game reads them.
inline void Probe::Contact(const char* step, eng::Collider& other) {
    journal_.Add(id_ + ":" + step + ":" + other.gameObject().name() + "/" + other.tag());
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    // Touches only engine-wide state; the journal needs no clearing, because gtest builds a new
    // fixture object for each test.
    static void Fresh() {
        eng::Scene::ResetForTests();
        eng::Screen::SetSize(1080, 1920);
        eng::Time::SetRealtimeSource({});
    }
    eng::Scene& scene() { return eng::Scene::Current(); }
    Probe& AddProbe(eng::GameObject& object, const std::string& id) { return object.AddComponent<Probe>(journal, id); }

    Journal journal;
};

}  // namespace enginetest
