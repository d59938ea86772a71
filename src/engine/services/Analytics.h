#pragma once
// The analytics service: design events by name with optional text fields,
// appended as one JSON line each to "analytics.jsonl" in the save folder (the
// folder of the current preference store):
//   {"time":"2027-01-01T00:00:05.000Z","event":"ShopItem1Purchased","fields":{"Scene":"Map"}}
// Without a save folder (a store in memory) events are not written; one info
// line says so. A file that cannot be written gives one error line per path.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Analytics {
public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";

    // Text-keyed custom fields, written in this order.
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Starts the service once; later calls do nothing. Events sent before it
    // are written all the same.
    static void Initialize();
    static bool IsInitialized();

    static void NewDesignEvent(std::string_view eventName,
                               const std::optional<Fields>& customFields = std::nullopt);

    // Where events go now; empty without a save folder.
    static std::filesystem::path EventFile();
};

} // namespace engine
