/*
 * Keeps the merge puzzle's progress and its boards as separate texts in the preference store.
 * Current loads the progress once through FromJson and shares that instance; the setters change a
 * field and call Changed, which saves and then notifies listeners. Boards take another path:
 * GetGameState loads and caches one by its key, callers work on the shared object, and
 * SaveGameState writes it when asked. ToJson leaves the boards out, so Save alone does not store
 * them.
 */
#include "persistence/UserProgress.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "merge/records/StoredFields.h"
#include "persistence/StoredText.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

std::unique_ptr<UserProgress>& Shared() {
    static std::unique_ptr<UserProgress> current;
    return current;
}

} // namespace

UserProgress::UserProgress() {
    ProgressUpdate.AddListener([] {});
}

UserProgress& UserProgress::Current() {
    auto& current = Shared();
    if (current) return *current;
    auto* prefs = engine::Prefs::Current();
    // A value of another type reads as an empty text, which is then damage.
    std::string text = prefs->HasKey(KEY) ? prefs->GetString(KEY) : "{}";
    // The size only: a record can be megabytes long.
    engine::Log::Info("UserProgress: read " + std::to_string(text.size()) + " bytes");
    std::string error;
    if (auto loaded = FromJson(text, error)) {
        current = std::make_unique<UserProgress>(std::move(*loaded));
    } else {
        StoredText::KeepAside("UserProgress", KEY, text, error);
        current = std::make_unique<UserProgress>();
    }
    return *current;
}

// Takes the prefix followed by one to nine digits, the first not 0: "MergeGame12" passes, while
// "MergeGame", "MergeGame07" and "MergeGame1x" do not.
bool UserProgress::IsBoardKey(std::string_view id) {
    if (!id.starts_with(BOARD_KEY_PREFIX)) return false;
    std::string_view number = id.substr(BOARD_KEY_PREFIX.size());
    return !number.empty() && number.size() <= 9 && number.front() != '0' &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Destroys the instance, so a reference obtained from Current must not be used after this call.
// Its board cache goes too, including changes that SaveGameState has not written.
void UserProgress::ResetCurrent() { Shared().reset(); }

void UserProgress::Changed() {
    // Saved before the event is raised, so a listener that reads the store finds the new value
    // there.
    Save();
    ProgressUpdate.Invoke();
}

void UserProgress::SetCoins(int64_t value) {
    // Wraps instead of clamping: 4294967301, which is 2^32 + 5, becomes 5, and 2147483648 becomes
    // -2147483648.
    coins = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    Changed();
}

void UserProgress::SetCurrentGameId(std::string id) {
    currentGameId = std::move(id);
    Changed();
}

void UserProgress::SetCurrentThemeId(std::string id) {
    currentThemeId = std::move(id);
    Changed();
}

bool UserProgress::IsItemPurchased(std::string_view item) const {
    return std::find(purchasedItems.begin(), purchasedItems.end(), item) != purchasedItems.end();
}

void UserProgress::OnItemPurchased(std::string item) {
    purchasedItems.push_back(std::move(item));
    Changed();
}

int32_t UserProgress::GetItemPurchaseProgress(std::string_view item) const {
    for (const auto& p : purchaseInProgress)
        if (p.item == item) return p.value;
    // An item without an entry gives the same 0 as an entry whose value is 0.
    return 0;
}

void UserProgress::SetItemPurchaseProgress(std::string item, int32_t value) {
    // Drops all entries of this item, including duplicates from a stored text, so exactly one
    // remains, now at the end. This has to run before item is moved from.
    std::erase_if(purchaseInProgress, [&](const PurchaseProgress& p) { return p.item == item; });
    purchaseInProgress.push_back({std::move(item), value});
    Changed();
}

std::shared_ptr<GameState> UserProgress::GetGameState(const std::string& id) {
    if (!IsBoardKey(id)) return nullptr;
    // A null pointer in the cache does not count as a board; the store is then asked instead.
    if (auto it = gameStates.find(id); it != gameStates.end() && it->second) return it->second;
    auto* prefs = engine::Prefs::Current();
    if (!prefs->HasKey(id)) return nullptr;
    gameStates.erase(id);
    std::string text = prefs->GetString(id);
    std::string error;
    auto loaded = GameState::FromJson(text, error);
    if (!loaded) {
        StoredText::KeepAside("UserProgress", id, text, error);
        // With the bad text gone, the next request finds no key and returns null without another
        // error line.
        prefs->DeleteKey(id);
        return nullptr;
    }
    auto state = std::make_shared<GameState>(std::move(*loaded));
    // The cache and the caller share one object, so SaveGameState later writes whatever the caller
    // changed in it.
    gameStates[id] = state;
    return state;
}

void UserProgress::SetGameState(const std::string& id, std::shared_ptr<GameState> state) {
    gameStates[id] = std::move(state);
}

void UserProgress::SaveGameState(const std::string& id) {
    auto it = gameStates.find(id);
    if (it == gameStates.end() || !it->second || !IsBoardKey(id)) return;
    engine::Prefs::Current()->SetString(id, it->second->ToJson());
}

void UserProgress::Save() { engine::Prefs::Current()->SetString(KEY, ToJson()); }

void UserProgress::ClearState() {
    // This may load the board from the store. It is in the cache afterwards, which is where
    // SaveGameState looks for it.
    auto state = GetGameState(currentGameId);
    if (!state) {
        engine::Log::Warning("UserProgress: no merge game state for \"" + currentGameId + "\" to clear");
        return;
    }
    state->ResetState();
    SaveGameState(currentGameId);
}

std::string UserProgress::ToJson() const {
    Json j = Json::object();
    j["coins"] = coins;
    j["purchasedItems"] = purchasedItems;
    Json progress = Json::array();
    // The nested braces build an object, because each inner list is a pair that starts with a
    // text.
    for (const auto& p : purchaseInProgress)
        progress.push_back(Json{{"item", p.item}, {"value", p.value}});
    j["purchaseInProgress"] = std::move(progress);
    j["currentGameId"] = currentGameId;
    j["currentThemeId"] = currentThemeId;
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<UserProgress> UserProgress::FromJson(std::string_view text, std::string& error) {
    auto j = stored::ParseObject(text, error);
    if (!j) return std::nullopt;
    // Filled locally and returned only after the last check, so a failure part-way hands out no
    // half-read progress.
    UserProgress progress;
    if (!stored::ReadInt(*j, "coins", progress.coins, error)) return std::nullopt;
    const Json* items = nullptr;
    if (!stored::ReadArray(*j, "purchasedItems", items, error)) return std::nullopt;
    if (items)
        for (const auto& item : *items) {
            if (!item.is_string()) {
                error = "a purchased item is not a text";
                return std::nullopt;
            }
            progress.purchasedItems.push_back(item.get<std::string>());
        }
    const Json* partial = nullptr;
    if (!stored::ReadArray(*j, "purchaseInProgress", partial, error)) return std::nullopt;
    if (partial)
        for (const auto& entry : *partial) {
            PurchaseProgress p;
            auto value = engine::content::ReadInt(entry, "value", error);
            // Either failed read rejects the whole text; the prefix tells which list the reader's
            // message belongs to.
            if (!engine::content::ReadText(entry, "item", p.item, error) || !value) {
                error = "a purchase in progress: " + error;
                return std::nullopt;
            }
            p.value = *value;
            progress.purchaseInProgress.push_back(std::move(p));
        }
    if (!stored::ReadText(*j, "currentGameId", progress.currentGameId, error) ||
        !stored::ReadText(*j, "currentThemeId", progress.currentThemeId, error))
        return std::nullopt;
    // An empty id is accepted, being the value a fresh progress has and ToJson writes back.
    if (!progress.currentGameId.empty() && !IsBoardKey(progress.currentGameId)) {
        error = "\"currentGameId\" is not the name of a board";
        return std::nullopt;
    }
    return progress;
}

} // namespace wildmend
