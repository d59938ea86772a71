#pragma once
// The score of the current merge game, in the short number format, kept up to
// date through the user progress and the game state's notifications.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace wildmend {

class GameState;

class ScoreCounter : public engine::Component {
public:
    virtual int64_t Value() const;
    void OnProgressUpdate();
    void OnStateUpdate();

protected:
    void Start() override;
    void OnDestroy() override;

    engine::Ref<engine::Text> label;
    std::shared_ptr<GameState> currentGameState;

private:
    int _progressSubscription = 0;
    int _stateSubscription = 0;
    bool _shown = false;
};

class TopScoreCounter : public ScoreCounter {
public:
    int64_t Value() const override;
};

} // namespace wildmend
