/*
 * Runs one play of a level: it joins the board view, the booster bar and the popups to the game
 * model in _game. Taps and drags pass the CanPlay gate, change the model first and are then
 * animated by the board view, whose finish callback leads to AfterMove and, once the level has
 * ended, to ShowEnd. The state is saved after every accepted move, so a level that was cut off can
 * be resumed by Start. StartPlay is the common entry for a fresh level, a resumed one and a retry,
 * and it expects _level to be set already.
 */
#include "match3/Match3Manager.h"

#include <cstdlib>
#include <string>

#include "animals/records/AnimalData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/text/Language.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "foundation/Events.h"
#include "foundation/GameEvents.h"
#include "foundation/Helper.h"
#include "match3/BoardView.h"
#include "match3/BoosterBar.h"
#include "match3/BoosterOfferPopup.h"
#include "match3/CoinService.h"
#include "match3/CoinShopPopup.h"
#include "match3/LosePopup.h"
#include "match3/Match3Sound.h"
#include "match3/WinPopup.h"
#include "match3/model/AutoPlayer.h"
#include "match3/model/Level.h"

namespace wildmend {

// MovesBought ignores the number it is handed and calls Continue, so the two constants must agree
// or the popup would promise a different count from the one given.
static_assert(LosePopup::EXTRA_MOVES == match3::CONTINUE_MOVES, "the lose popup sells the moves a continue gives");

using match3::GameResult;
using match3::Vector2Int;

namespace {

// Seconds between the end of the last move's animation and the win or lose popup.
constexpr float END_DELAY = 0.6f;
constexpr float TIP_SECONDS = 4.0f;

// The sprite name for a goal: crates and ice have one picture each, while a Collect goal leaves
// the switch and is named "Tile" plus its kind.
std::string GoalPicture(const match3::Goal& goal) {
    switch (goal.type) {
    case match3::GoalType::Crate:
        return "Crate";
    case match3::GoalType::Ice:
        return "Ice";
    case match3::GoalType::Collect:
        break;
    }
    return "Tile" + std::string(match3::ToString(goal.kind));
}

// True only for a distance of exactly one step: (2,3) and (3,3) give 1, the diagonal (3,4) gives 2
// and the same cell gives 0.
bool Neighbours(Vector2Int a, Vector2Int b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

// Maps an armed booster to the special the model fires. A commodity that is no booster gives None.
match3::Special SpecialOf(CommodityType booster) {
    switch (booster) {
    case CommodityType::HorizontalBomb:
        return match3::Special::HorizontalBomb;
    case CommodityType::VerticalBomb:
        return match3::Special::VerticalBomb;
    case CommodityType::Dynamite:
        return match3::Special::Dynamite;
    case CommodityType::ColorBomb:
        return match3::Special::ColorBomb;
    default:
        return match3::Special::None;
    }
}

// A counter pops to 1.4 times its size when it changes.
void Pop(engine::Text* text) {
    if (!text) return;
    auto* rect = text->GetSceneObject().GetComponent<engine::UiRect>();
    if (!rect) return;
    // A counter can change again within the 0.3 seconds, so the running tween is dropped first;
    // otherwise two tweens would scale the same rect.
    engine::Tween::CancelAll(rect);
    engine::Tween::Scale(rect, engine::Vector3::one, 0.3f).SetFrom({1.4f, 1.4f, 1.0f}).SetEase(engine::Ease::OutBack);
}

} // namespace

// Hooks up the callbacks first, then settles the level number, loads the level and begins play.
// Each callback holds a Ref to this manager and tests it, since the caller may still fire after
// the manager is gone.
void Match3Manager::Start() {
    if (Board) {
        engine::Ref<Match3Manager> self(this);
        Board->OnCellPressed = [self](Vector2Int) {
            if (self) self->OnCellPressed();
        };
        Board->OnCellTapped = [self](Vector2Int cell) {
            if (self) self->OnCellTapped(cell);
        };
        Board->OnCellDragged = [self](Vector2Int from, Vector2Int to) {
            if (self) self->OnCellDragged(from, to);
        };
        Board->OnStep = [self](const match3::CascadeStep& step) {
            if (self) self->OnStep(step);
        };
    }
    if (Boosters) {
        engine::Ref<Match3Manager> self(this);
        // The booster bar asks the same gate as taps and drags, so no booster is used during an
        // animation, behind a popup or after the end.
        Boosters->CanUse = [self] { return self && self->CanPlay(); };
        Boosters->NeedsCoins = [self] {
            if (self) self->OnCoinsPressed();
        };
        if (BoosterOffer) {
            // Set only when there is an offer popup. The slot indexes both KINDS and Prices, so it
            // must be valid in both. Buying comes back through BoosterOffer->Buy with the same
            // slot.
            Boosters->AskToBuy = [self](int slot) {
                if (!self || !self->BoosterOffer || !self->Boosters) return;
                self->NoteInput();
                self->BoosterOffer->Ask(slot, BoosterStock::KINDS[slot], self->Boosters->Prices[slot]);
            };
            BoosterOffer->Buy = [self](int slot) {
                if (self && self->Boosters) self->Boosters->BuyAndArm(slot);
            };
        }
    }
    if (Lose) {
        engine::Ref<Match3Manager> self(this);
        Lose->MovesBought = [self](int) {
            // If the model refuses to continue, _ending stays set and the level remains over.
            // Otherwise the flag is cleared so that AfterMove can report the next end, and the
            // save is written at once so that the bought moves survive a kill.
            if (!self || !self->_game || !self->_game->Continue()) return;
            self->_ending = false;
            self->RefreshHud();
            self->KeepPlay();
        };
        Lose->Retry = [self] {
            if (self) self->Restart();
        };
        Lose->NeedsCoins = [self] {
            if (self) self->OnCoinsPressed();
        };
    }
    const int32_t id = CurrentAnimal ? CurrentAnimal->Id : -1;
    // A rescue plays its animal's level; no animal plays the level chosen on the path.
    _levelNumber = id < 0 && ChosenLevel >= 0 && ChosenLevel < match3::LEVEL_COUNT ? ChosenLevel
                                                                                   : match3::LevelNumberForAnimal(id);
    _keepsStars = true;
    if (AnimalPicture) {
        const std::string type(ToString(CurrentAnimal ? CurrentAnimal->Type : AnimalType::Raccoon));
        AnimalPicture->SetSprite(engine::Sprite::Load(type));
        StartRoutine(Blink());
    }
    // A level left by a kill or a closed window comes back as it was.
    auto kept = LevelInPlay::Read();
    // The save must belong to the same animal, or to none as now, and name a shipped level.
    // Without an animal a chosen level must match as well: with level 7 chosen and level 5 kept,
    // level 7 starts afresh and StartPlay writes its state over the old save. With no level chosen
    // the kept one goes on.
    const bool resume = kept && kept->Animal == id && kept->Level >= 0 && kept->Level < match3::LEVEL_COUNT &&
                        (id >= 0 || ChosenLevel < 0 || ChosenLevel == kept->Level);
    // Set before LoadLevel, which must load the level the kept board belongs to.
    if (resume) _levelNumber = kept->Level;
    _level = match3::LoadLevel(_levelNumber);
    StartPlay(resume ? &*kept : nullptr);
}

// When the app itself quits, the save stays for the next Start to read.
void Match3Manager::OnDestroy() {
    // Left by the game's own ways (won, lost, the leave button, back): over.
    if (!_isAppQuiting) LevelInPlay::Clear();
    SceneSingleton<Match3Manager>::OnDestroy();
}

// Writes a snapshot of the whole play. Goal counts go out in the order of the level's goals, and
// ResumePlay hands them back in that order. The model already holds a move's outcome before the
// view animates it, so a kill in mid-animation resumes with the move done.
void Match3Manager::KeepPlay() const {
    if (!_game) return;
    LevelInPlay kept;
    kept.Animal = CurrentAnimal ? CurrentAnimal->Id : -1;
    kept.Level = _levelNumber;
    kept.Board = _game->GetBoard().Format();
    kept.MovesLeft = _game->MovesLeft();
    for (const auto& goal : _game->Goals()) kept.Goals.push_back(goal.count);
    kept.Continued = _game->Continued();
    if (Boosters && Boosters->Armed()) kept.Armed = std::string(ToString(*Boosters->Armed()));
    kept.Save();
}

// Puts the kept state into the game StartPlay has just built, so _game must exist. A board text
// that does not parse, or a state the game rejects, gives a warning and false, and StartPlay then
// treats the level as new.
bool Match3Manager::ResumePlay(const LevelInPlay& kept) {
    auto board = match3::Board::Parse(kept.Board);
    std::vector<int> goals(kept.Goals.begin(), kept.Goals.end());
    if (!board || !_game->Resume(*board, kept.MovesLeft, goals, kept.Continued)) {
        engine::Log::Warning("Match3Manager: the kept level " + std::to_string(kept.Level) +
                             " does not fit its board; it starts afresh");
        return false;
    }
    engine::Log::Info("Match3Manager: level " + std::to_string(kept.Level) + " goes on with " +
                      std::to_string(kept.MovesLeft) + " moves left");
    return true;
}

void Match3Manager::PlayLevel(match3::Level level) {
    _level = std::move(level);
    // The number is read from _level because the parameter has been moved from.
    _levelNumber = _level.number;
    // A level from outside the shipped ones earns no stars.
    _keepsStars = false;
    Restart();
}

// Builds a new game from _level and resets everything that belongs to a single play. kept is null
// for a fresh start or a retry. The model is resumed before the board view is built from it, and
// the save is written only after the kept booster is armed again, or that booster would be lost
// from it.
void Match3Manager::StartPlay(const LevelInPlay* kept) {
    if (LevelText) LevelText->SetText(engine::TrFormat("level.hud.level", {_levelNumber}));
    _game = std::make_unique<match3::Game>(_level);
    const bool resumed = kept && ResumePlay(*kept);
    _ending = false;
    _idleSeconds = 0;
    _hasSelection = false;
    _pressPutTipAway = false;
    if (Board) Board->Build(_game->GetBoard());
    // Disarmed first so that a booster armed before a retry does not carry over; only one named in
    // a resumed save is armed again.
    if (Boosters) Boosters->Disarm();
    if (resumed && Boosters && !kept->Armed.empty())
        if (auto kind = ParseCommodityType(kept->Armed)) Boosters->ArmKept(*kind);
    // Matches the bar's state now, so that Update sees no change and does not save a second time.
    _keptArmed = Boosters ? Boosters->Armed() : std::nullopt;
    RefreshHud();
    KeepPlay();
    // One ended before the kill shows its end again.
    if (resumed) AfterMove();
    // A shipped level's tip in the player's language; one played from outside keeps its own.
    const std::string& ownTip = _game->GetLevel().tip;
    // For level 12 the key is "level.tips.level12", with the level's own tip as the fallback. A
    // level without a tip skips the lookup and hides the tip box.
    const std::string& tip =
        _keepsStars && !ownTip.empty()
            ? engine::Language::Current().TextOr("level.tips.level" + std::to_string(_levelNumber), ownTip)
            : ownTip;
    if (Tip) {
        Tip->SetActive(!tip.empty());
        if (TipText) TipText->SetText(tip);
        if (!tip.empty()) StartRoutine(HideTipLater());
    }
}

void Match3Manager::Restart() {
    // Stops a pending end popup and the old tip timer, which could otherwise act on the new play.
    // The blinking stops with them, so it is started again here, while StartPlay starts a new tip
    // timer.
    StopAllRoutines();
    if (AnimalPicture) StartRoutine(Blink());
    StartPlay();
}

engine::Routine Match3Manager::HideTipLater() {
    co_await engine::WaitForSeconds{TIP_SECONDS};
    if (Tip) Tip->SetActive(false);
}

engine::Routine Match3Manager::Blink() {
    // The animal blinks now and then: its picture with closed eyes for a moment.
    const std::string type(ToString(CurrentAnimal ? CurrentAnimal->Type : AnimalType::Raccoon));
    // Both pictures are loaded once, before the loop, which runs until the routine is stopped.
    const engine::Sprite open = engine::Sprite::Load(type);
    const engine::Sprite closed = engine::Sprite::Load(type + "Blink");
    while (true) {
        co_await engine::WaitForSeconds{engine::Random::Range(2.5f, 4.5f)};
        if (AnimalPicture) AnimalPicture->SetSprite(closed);
        co_await engine::WaitForSeconds{0.15f};
        if (AnimalPicture) AnimalPicture->SetSprite(open);
    }
}

// A popup that is not set in the scene counts as not shown.
bool Match3Manager::AnyPopupShown() const {
    const Match3Popup* popups[] = {Win.Get(), Lose.Get(), CoinShop.Get(), Settings.Get(), BoosterOffer.Get()};
    for (const Match3Popup* popup : popups)
        if (popup && popup->IsShown()) return true;
    return false;
}

// The one gate for swaps, boosters and the hint timer. Without a board view the animation test is
// skipped and the other conditions still hold.
bool Match3Manager::CanPlay() const {
    return _game && _game->Result() == GameResult::Playing && !_ending && !(Board && Board->IsAnimating()) &&
           !AnyPopupShown();
}

bool Match3Manager::IsWon() const { return _game && _game->Result() == GameResult::Won; }

bool Match3Manager::IsHintShown() const {
    return Board && Board->IsHintShown();
}

// Any input restarts the wait for a hint and puts away both hint and tip. Code that needs to know
// whether the tip was showing must look before calling this.
void Match3Manager::NoteInput() {
    _idleSeconds = 0;
    if (Board) Board->HideHint();
    if (Tip) Tip->SetActive(false);
}

void Match3Manager::Update() {
    // Arming or disarming happens in the booster bar without a call to this manager, so the change
    // is noticed here by comparison and saved.
    if (_game && Boosters && Boosters->Armed() != _keptArmed) {
        _keptArmed = Boosters->Armed();
        KeepPlay();
    }
    if (engine::Input::TouchCount() > 0) NoteInput();
    // Time counts only while the board can be played and no hint is up. Once a hint is shown the
    // wait stands still until input or a blocked board resets it.
    if (CanPlay() && !IsHintShown()) {
        _idleSeconds += engine::Time::DeltaTime();
        if (_idleSeconds >= HINT_DELAY && Board) {
            // The swap that helps the goals most, as the automatic player sees it.
            auto best = match3::BestMoves(_game->GetBoard(), _game->Goals());
            // The best move for the goals comes first; the game's own hint is used only when that
            // list is empty.
            auto move = best.empty() ? _game->Hint() : std::optional(best.front());
            if (move) Board->ShowHint(*move);
        }
    } else if (!CanPlay()) {
        // The wait starts again once the board is at rest.
        _idleSeconds = 0;
        if (Board && Board->IsHintShown()) Board->HideHint();
    }
    if (CoinService::Exists() && CoinsText) {
        // Reading the balance each frame also catches gold changed by something other than the
        // coin service. While _shownCoins is below 0 nothing has been shown yet, so the first
        // value appears without a pop.
        const int32_t coins = CoinService::Instance()->Balance();
        if (coins != _shownCoins) {
            if (_shownCoins >= 0) Pop(CoinsText.Get());
            _shownCoins = coins;
            CoinsText->SetText(Helper::FormatN0(coins));
        }
    }
}

void Match3Manager::OnCellPressed() {
    // The touch that puts the tip away does only that: it picks and swaps no tile.
    _pressPutTipAway = Tip && Tip->ActiveSelf();
    NoteInput();
}

// An armed booster takes the tap before any selection does. Otherwise a tap beside the selected
// cell swaps, a tap on it clears the selection, and a tap on any other cell with a tile moves the
// selection there.
void Match3Manager::OnCellTapped(Vector2Int cell) {
    NoteInput();
    if (_pressPutTipAway || !CanPlay() || !Board) return;
    if (Boosters && Boosters->Armed()) {
        match3::SwapResult result = _game->UseBooster(SpecialOf(*Boosters->Armed()), cell);
        // A refused target spends nothing, and the booster stays armed for another tap.
        if (!result.accepted) return;
        {
            // The booster spent and the board it leaves are kept together.
            engine::Prefs::Batch batch(engine::Prefs::Current());
            Boosters->ConsumeArmed();
            // Already saved by the KeepPlay below, so Update must not take the spent booster for a
            // new change.
            _keptArmed.reset();
            KeepPlay();
        }
        PlayMatch3Sound(AudioIdentifier::ButtonTap03);
        engine::Ref<Match3Manager> self(this);
        Board->Play(result, false, _game->GetBoard(), [self] {
            if (self) self->AfterMove();
        });
        _hasSelection = false;
        return;
    }
    // With (2,3) selected, a tap on (2,4) swaps the two, while a tap on (3,4) is two steps away
    // and becomes the new selection.
    if (_hasSelection && Neighbours(_selected, cell)) {
        _hasSelection = false;
        Swap(_selected, cell);
        return;
    }
    if (_hasSelection && _selected == cell) {
        _hasSelection = false;
        Board->ClearSelection();
        return;
    }
    // A cell without a tile is ignored, and an earlier selection stays.
    if (!_game->GetBoard().At(cell).HasTile()) return;
    _hasSelection = true;
    _selected = cell;
    Board->Select(cell);
    PlayMatch3Sound(AudioIdentifier::ButtonTap01);
}

void Match3Manager::OnCellDragged(Vector2Int from, Vector2Int to) {
    NoteInput();
    if (_pressPutTipAway || !CanPlay() || !Board) return;
    // With a booster armed only a tap counts, so a drag neither swaps nor spends it.
    if (Boosters && Boosters->Armed()) return;
    _hasSelection = false;
    Board->ClearSelection();
    Swap(from, to);
}

void Match3Manager::Swap(Vector2Int a, Vector2Int b) {
    if (!CanPlay() || !Board) return;
    const match3::Board& board = _game->GetBoard();
    // A drag can point off the board or at a gap, so both cells are checked before the model is
    // asked. Playable comes before At, which is then reached only for playable cells.
    if (!board.Playable(a) || !board.Playable(b) || !board.At(a).HasTile() || !board.At(b).HasTile()) {
        Board->ClearSelection();
        return;
    }
    match3::SwapResult result = _game->Swap(a, b);
    PlayMatch3Sound(AudioIdentifier::Swipe);
    engine::Ref<Match3Manager> self(this);
    // A swap the model does not accept is only swung back by the view; nothing is saved and the
    // counters stay as they are.
    if (!result.accepted) {
        Board->PlaySwingBack({a, b}, nullptr);
        return;
    }
    // The counters and the save follow the model at once, before the animation. AfterMove waits
    // for the view, so the end is not announced while tiles still move.
    RefreshHud();
    KeepPlay();
    Board->Play(result, true, _game->GetBoard(), [self] {
        if (self) self->AfterMove();
    });
}

void Match3Manager::OnStep(const match3::CascadeStep& step) {
    if (!step.cleared.empty()) PlayMatch3Sound(AudioIdentifier::ButtonTap04);
    // Raises one event for each goal change in the step, so a step that advances two goals raises
    // two.
    for (const match3::GoalChange& change : step.goals) {
        ShowGoal(change.goal);
        // Every change of a goal's count, with no brick and no cell.
        Events::Instance().Raise(std::make_shared<GoalItemCollectedEvent>());
    }
}

// Called when a move's animation is done, and by StartPlay for a resumed level. _ending lets an
// end through once, so a win is recorded and its popup scheduled a single time; buying moves
// clears the flag again.
void Match3Manager::AfterMove() {
    RefreshHud();
    if (_game->Result() != GameResult::Playing && !_ending) {
        _ending = true;
        // Kept the moment it is won, so that leaving before the popup keeps it too.
        _reward = {};
        if (_game->Result() == GameResult::Won && _keepsStars) _reward = LevelStars::RecordWin(_levelNumber, _game->Stars());
        StartRoutine(ShowEnd(_game->Result()));
    }
}

// Shows the popup for the result passed in after a short pause. The win texts use the _reward
// AfterMove has stored, so the win must be recorded before this routine runs.
engine::Routine Match3Manager::ShowEnd(GameResult result) {
    co_await engine::WaitForSeconds{END_DELAY};
    if (result == GameResult::Won && Win) {
        PlayMatch3Music(AudioIdentifier::WinLoop);
        // Only an animal with an Id of 0 or more counts as a rescue, which changes the title and
        // message; without one the texts speak of the level.
        const bool rescue = CurrentAnimal && CurrentAnimal->Id >= 0;
        if (WinMessage)
            WinMessage->SetText(WinText(rescue ? ToString(CurrentAnimal->Type) : std::string_view(), _levelNumber,
                                        _keepsStars, _reward, LevelStars::Best(_levelNumber)));
        if (WinTitle)
            WinTitle->SetText(engine::Tr(rescue ? "level.win.rescued" : "level.win.levelWon"));
        if (WinReward) WinReward->SetActive(_reward.Gold > 0);
        if (WinRewardText) WinRewardText->SetText("+" + Helper::FormatN0(_reward.Gold));
        Win->SetStars(_game->Stars());
        Win->Show();
    } else if (result == GameResult::Lost && Lose) {
        PlayMatch3Music(AudioIdentifier::LoseLoop);
        Lose->Show();
    }
}

// Picks the first line that fits, so the order matters. A first win is tested before new stars
// because its line names the stars too. A replay that adds no star tells of fewer moves while the
// best is below MAX_STARS, and once the best has reached it the plain win line is left.
std::string Match3Manager::WinText(std::string_view animal, int level, bool keepsStars,
                                   const LevelStars::Reward& reward, int best) {
    engine::Language& language = engine::Language::Current();
    // A rescue's popup speaks of the animal; its gold shows beside the stars.
    if (!animal.empty()) return language.Format("level.win.animalSafe", {engine::TextArg::Named("animals." + std::string(animal))});
    if (!keepsStars) return language.Format("level.win.won", {level});
    if (reward.FirstWin) return language.Plural("level.win.firstWin", reward.NewStars, {level});
    if (reward.NewStars > 0) return language.Plural("level.win.moreStars", reward.NewStars, {level});
    if (best < LevelStars::MAX_STARS) return language.Plural("level.win.fewerMoves", best, {level});
    return language.Format("level.win.won", {level});
}

void Match3Manager::ShowGoal(int index) {
    // RefreshHud calls this for every slot, even those beyond the level's goals: a level with two
    // goals shows slots 0 and 1 and hides the rest.
    if (!_game || index < 0 || index >= match3::MAX_GOALS) return;
    const GoalView& view = Goals[index];
    const auto& goals = _game->Goals();
    const bool used = static_cast<size_t>(index) < goals.size();
    if (view.Root) view.Root->SetActive(used);
    if (!used) return;
    const match3::Goal& goal = goals[index];
    if (view.Icon) view.Icon->SetSprite(engine::Sprite::Load(GoalPicture(goal)));
    if (view.Count) {
        const std::string text = std::to_string(goal.Remaining());
        // Pops only when the number differs, so refreshing an unchanged goal is not seen. A met
        // goal swaps its count for the done mark.
        if (view.Count->GetText() != text) {
            view.Count->SetText(text);
            Pop(view.Count.Get());
        }
        view.Count->GetSceneObject().SetActive(!goal.Met());
    }
    if (view.Done) view.Done->SetActive(goal.Met());
}

void Match3Manager::RefreshHud() {
    if (!_game) return;
    for (int i = 0; i < match3::MAX_GOALS; ++i) ShowGoal(i);
    if (MovesText) {
        const std::string text = std::to_string(_game->MovesLeft());
        if (MovesText->GetText() != text) {
            MovesText->SetText(text);
            Pop(MovesText.Get());
        }
        // The number turns red at 3 moves left; at 4 it is still white.
        MovesText->Color = _game->MovesLeft() <= 3 ? engine::Color(0.914f, 0.31f, 0.216f, 1) : engine::Color::white;
    }
    if (Boosters) Boosters->Refresh();
}

void Match3Manager::OnSettingsPressed() {
    PlayMatch3Sound(AudioIdentifier::ButtonTap02);
    NoteInput();
    if (!Settings) return;
    // The same button opens and closes the settings.
    if (Settings->IsShown())
        Settings->Hide();
    else
        Settings->Show();
}

// Also reached from the booster bar and the lose popup when the gold does not cover a price.
void Match3Manager::OnCoinsPressed() {
    PlayMatch3Sound(AudioIdentifier::ButtonTap01);
    NoteInput();
    if (CoinShop) CoinShop->Show();
}

// Describes the running level as JSON without changing it, and gives null when there is no manager
// or no game yet.
nlohmann::ordered_json Match3Manager::Dump() {
    using Json = nlohmann::ordered_json;
    if (!Exists()) return Json(nullptr);
    const Match3Manager* self = Instance();
    const match3::Game* game = self->_game.get();
    if (!game) return Json(nullptr);
    Json level = Json::object();
    level["number"] = self->_levelNumber;
    const match3::Board& board = game->GetBoard();
    level["width"] = board.Width();
    level["height"] = board.Height();
    Json cells = Json::array();
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) {
            const Vector2Int c{x, y};
            // Cells that are not playable are left out of the list, so its length can be less than
            // width times height; "rows" holds the board's full text form.
            if (!board.Playable(c)) continue;
            const match3::Cell& cell = board.At(c);
            Json entry = Json::object();
            entry["name"] = BoardView::CellName(c);
            entry["row"] = y;
            entry["col"] = x;
            entry["kind"] = std::string(match3::ToString(cell.kind));
            entry["special"] = std::string(match3::ToString(cell.special));
            // "blocker" and "layers" appear only on blocked cells, so a reader must allow for
            // their absence.
            if (cell.blocker != match3::Blocker::None) {
                entry["blocker"] = std::string(match3::ToString(cell.blocker));
                entry["layers"] = cell.layers;
            }
            cells.push_back(std::move(entry));
        }
    level["rows"] = board.Format();
    level["cells"] = std::move(cells);
    Json goals = Json::array();
    for (const match3::Goal& goal : game->Goals()) {
        Json entry = Json::object();
        entry["type"] = goal.type == match3::GoalType::Collect ? "Collect"
                        : goal.type == match3::GoalType::Crate ? "Crate"
                                                               : "Ice";
        if (goal.type == match3::GoalType::Collect) entry["kind"] = std::string(match3::ToString(goal.kind));
        entry["target"] = goal.target;
        entry["count"] = goal.count;
        entry["remaining"] = goal.Remaining();
        goals.push_back(std::move(entry));
    }
    level["goals"] = std::move(goals);
    level["movesLeft"] = game->MovesLeft();
    Json boosters = Json::object();
    // Counts come from the stock itself and cover each booster kind, whether or not the scene has
    // a booster bar.
    for (CommodityType kind : BoosterStock::KINDS) boosters[std::string(ToString(kind))] = BoosterStock::Count(kind);
    level["boosters"] = std::move(boosters);
    level["armedBooster"] = self->Boosters && self->Boosters->Armed()
                                ? Json(std::string(ToString(*self->Boosters->Armed())))
                                : Json(nullptr);
    level["result"] = game->Result() == GameResult::Won    ? "Won"
                      : game->Result() == GameResult::Lost ? "Lost"
                                                           : "Playing";
    level["stars"] = game->Stars();
    level["bestStars"] = LevelStars::Best(self->_levelNumber);
    level["rewardGold"] = self->_reward.Gold;
    level["animating"] = self->Board && self->Board->IsAnimating();
    level["hintShown"] = self->IsHintShown();
    level["tipShown"] = self->Tip && self->Tip->ActiveSelf();
    // Null unless the board view has a hint move; otherwise the names of the two cells to swap.
    auto hint = self->Board ? self->Board->HintMove() : std::nullopt;
    level["hint"] = hint ? Json::array({BoardView::CellName(hint->a), BoardView::CellName(hint->b)}) : Json(nullptr);
    level["winPopupShown"] = self->Win && self->Win->IsShown();
    level["losePopupShown"] = self->Lose && self->Lose->IsShown();
    level["coinShopShown"] = self->CoinShop && self->CoinShop->IsShown();
    const auto asked = self->BoosterOffer ? self->BoosterOffer->Asked() : std::nullopt;
    level["boosterOffer"] = asked ? Json{{"booster", std::string(ToString(*asked))},
                                         {"price", self->BoosterOffer->AskedPrice()},
                                         {"buttons", {"BoosterBuyButton", "BoosterOfferClose"}}}
                                  : Json(nullptr);
    // The hint text is reported only while a booster is armed, as the label may hold old text at
    // other times.
    level["boosterHint"] = self->Boosters && self->Boosters->HintText && self->Boosters->Armed()
                               ? Json(self->Boosters->HintText->GetText())
                               : Json(nullptr);
    return level;
}

} // namespace wildmend
