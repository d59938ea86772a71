#pragma once
// The tile-matching level: plays the level of the animal handed over by the
// game manager on its board view, keeps the goals and moves on screen, makes
// the animal's picture jump on every goal count, offers the hint after a
// while without input, and ends with the win or the lose popup.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "animals/records/CommodityType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/Forward.h"
#include "foundation/SceneSingleton.h"
#include "match3/model/Game.h"
#include "persistence/LevelInPlay.h"
#include "persistence/LevelStars.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace wildmend {

class BoardView;
class BoosterBar;
class BoosterOfferPopup;
class CoinShopPopup;
class LosePopup;
class Match3Popup;
class WinPopup;

class Match3Manager : public SceneSingleton<Match3Manager> {
public:
    // Seconds without input, with the board at rest, before the hint shows.
    static constexpr float HINT_DELAY = 5.0f;

    // The animal the next (or running) level is played for: the animal being
    // rescued, or a fresh record with Id -1 from the map panel's level button;
    // null after a return to the map. NOTE: class-wide, because it is set while
    // the level's scene is not loaded yet.
    static inline std::shared_ptr<AnimalData> CurrentAnimal;
    // The level picked on the map's level path, played when there is no
    // animal (Id -1 or none); -1 leaves it to chance. Class-wide for the same reason.
    static inline int ChosenLevel = -1;

    // One goal on screen.
    struct GoalView {
        engine::Ref<engine::SceneObject> Root;
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Text> Count;
        // Shown once the goal is met.
        engine::Ref<engine::SceneObject> Done;
    };

    // Scene settings.
    engine::Ref<BoardView> Board;
    engine::Ref<BoosterBar> Boosters;
    // Asks before a booster the player has none of is bought.
    engine::Ref<BoosterOfferPopup> BoosterOffer;
    engine::Ref<WinPopup> Win;
    engine::Ref<engine::Text> WinMessage;
    // "Rescued!" for an animal's level, "Level won!" for one of the path.
    engine::Ref<engine::Text> WinTitle;
    // The win popup's gold for new stars (shown only when some is paid).
    engine::Ref<engine::SceneObject> WinReward;
    engine::Ref<engine::Text> WinRewardText;
    engine::Ref<LosePopup> Lose;
    engine::Ref<CoinShopPopup> CoinShop;
    engine::Ref<Match3Popup> Settings;
    std::array<GoalView, match3::MAX_GOALS> Goals;
    engine::Ref<engine::Text> MovesText;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Image> AnimalPicture;
    engine::Ref<engine::SceneObject> Tip;
    engine::Ref<engine::Text> TipText;

    // The running play; null before the first frame.
    const match3::Game* GetGame() const { return _game.get(); }
    int LevelNumber() const { return _levelNumber; }
    // The board takes a move or a booster now.
    bool CanPlay() const;
    // The goals are met (the win popup may still be on its way).
    bool IsWon() const;
    bool IsHintShown() const;

    // Plays the level again from a fresh board.
    void Restart();
    // The swap a drag or two taps ask for: played, or swung back when it
    // makes nothing; ignored unless the board takes a move (CanPlay).
    void Swap(match3::Vector2Int a, match3::Vector2Int b);
    // Plays this level in place of the animal's (tests and tools).
    void PlayLevel(match3::Level level);
    void OnSettingsPressed();
    void OnCoinsPressed();

    // The win popup's line in the player's language: a rescue's speaks of its
    // animal (a type's name), a level of the path of its stars; best is the
    // level's best stars after the win.
    static std::string WinText(std::string_view animal, int level, bool keepsStars, const LevelStars::Reward& reward,
                               int best);

    // The level as the player sees it, for automation dumps; null without a level.
    static nlohmann::ordered_json Dump();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A fresh board, or the kept play when given and it fits.
    void StartPlay(const LevelInPlay* kept = nullptr);
    bool ResumePlay(const LevelInPlay& kept);
    // The play as it stands, kept for a restart after a kill.
    void KeepPlay() const;
    void OnCellPressed();
    void OnCellTapped(match3::Vector2Int cell);
    void OnCellDragged(match3::Vector2Int from, match3::Vector2Int to);
    void OnStep(const match3::CascadeStep& step);
    void AfterMove();
    void RefreshHud();
    void ShowGoal(int index);
    void NoteInput();
    bool AnyPopupShown() const;
    engine::Routine ShowEnd(match3::GameResult result);
    engine::Routine Blink();
    engine::Routine HideTipLater();

    match3::Level _level;
    std::unique_ptr<match3::Game> _game;
    int _levelNumber = -1;
    float _idleSeconds = 0;
    bool _ending = false;
    bool _hasSelection = false;
    match3::Vector2Int _selected;
    // The finger now on the board went down to put the tip away.
    bool _pressPutTipAway = false;
    int32_t _shownCoins = -1;
    // Stars are kept for the shipped levels only.
    bool _keepsStars = false;
    LevelStars::Reward _reward;
    // The armed booster as last kept.
    std::optional<CommodityType> _keptArmed;
};

} // namespace wildmend
