/*
 * Turns events from the shared bus into short text lines, kept in the order they are delivered, so
 * a test can compare a sequence or count one line. Awake subscribes to seven event types, and each
 * handler formats its event and appends it to Lines. Events raised before Awake leave no line.
 */
#pragma once
// A recorder of the animal events, for tests that check what was raised and in
// which order.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "animals/records/AnimalData.h"
#include "engine/core/Component.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"

namespace wildmend::testing {

// Records events as short texts: "new 0", "status 0 InExamination",
// "exam 0 end", "surgery 0 end", "recovery 0 end", "tick 0", "gold 150".
class EventRecorder : public engine::Component {
public:
    std::vector<std::string> Lines;

    // Compares whole lines: with "status 0 InExamination" recorded, Count("status 0") gives 0.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(Lines.begin(), Lines.end(), line));
    }
    void Clear() { Lines.clear(); }

protected:
    void Awake() override {
        auto& bus = Events::Instance();
        bus.AddListener<NewAnimalCreated>(this, &EventRecorder::OnNew, false);
        bus.AddListener<AnimalStatusUpdated>(this, &EventRecorder::OnStatus, false);
        bus.AddListener<RcExaminationEvent>(this, &EventRecorder::OnExamination, false);
        bus.AddListener<RcSurgeryEvent>(this, &EventRecorder::OnSurgery, false);
        bus.AddListener<RcRecoveryEvent>(this, &EventRecorder::OnRecovery, false);
        bus.AddListener<RcRecovery1SecEvent>(this, &EventRecorder::OnTick, false);
        bus.AddListener<PlayerGoldUpdated>(this, &EventRecorder::OnGold, false);
    }

private:
    // An event without an animal is written as "null", so it still leaves a line a test can look
    // for.
    static std::string Id(const std::shared_ptr<AnimalData>& a) { return a ? std::to_string(a->Id) : "null"; }
    static std::string End(bool isStart) { return isStart ? " start" : " end"; }
    void OnNew(const NewAnimalCreated& e) { Lines.push_back("new " + Id(e.Animal)); }
    void OnStatus(const AnimalStatusUpdated& e) {
        // The status is read from the animal when the handler runs; the event itself is not asked
        // for one.
        Lines.push_back("status " + Id(e.Animal) + " " + std::string(ToString(e.Animal->Status)));
    }
    void OnExamination(const RcExaminationEvent& e) {
        Lines.push_back("exam " + Id(e.Animal) + End(e.IsStartEvent));
    }
    void OnSurgery(const RcSurgeryEvent& e) {
        Lines.push_back("surgery " + Id(e.Animal) + End(e.IsStartEvent));
    }
    void OnRecovery(const RcRecoveryEvent& e) {
        Lines.push_back("recovery " + Id(e.Animal) + End(e.IsStartEvent));
    }
    void OnTick(const RcRecovery1SecEvent& e) { Lines.push_back("tick " + Id(e.Animal)); }
    // Writes the change and not the balance, so a negative amount of 150 reads "gold -150".
    void OnGold(const PlayerGoldUpdated& e) { Lines.push_back("gold " + std::to_string(e.AddedAmount)); }
};

} // namespace wildmend::testing
