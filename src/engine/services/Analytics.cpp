/*
 * Turns each event into one JSON object and appends it as a line to a file beside the preference
 * file. The path is worked out afresh for each event, so a change of the current preference store
 * redirects the events that follow. Sending does not look at the started flag, which only keeps
 * the start message from repeating. Trouble with the folder or the file is logged once per key for
 * the life of the process, and the sender gets no result back.
 */
#include "engine/services/Analytics.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

bool g_initialized = false;

// Floor, not truncation, keeps the fraction non-negative for times before 1970 too.
std::string UtcText(double seconds) {
    double whole = std::floor(seconds);
    // Milliseconds: finer digits of a simulated clock are only rounding noise.
    auto fraction = static_cast<long long>(std::llround((seconds - whole) * 1e3));
    // Rounding can reach a whole second: 5.9996 gives a fraction of 1000, which is carried to
    // second 6 and .000 because the text has room for three digits.
    if (fraction >= 1000) {
        fraction -= 1000;
        whole += 1;
    }
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, fraction);
    return text;
}

void NoteOnce(const std::string& key, LogLevel level, const std::string& text) {
    static std::set<std::string> noted;
    if (noted.insert(key).second) Log::Write(level, text);
}

} // namespace

void Analytics::Initialize() {
    if (g_initialized) return;
    g_initialized = true;
    auto file = EventFile();
    Log::Info(file.empty() ? std::string("Analytics: started; no save folder, events are not written")
                           : "Analytics: started, events go to " + file.string());
}

bool Analytics::IsInitialized() {
    return g_initialized;
}

std::filesystem::path Analytics::EventFile() {
    const auto& prefsFile = Prefs::Current()->File();
    if (prefsFile.empty()) return {};
    return prefsFile.parent_path() / FILE_NAME;
}

void Analytics::NewDesignEvent(std::string_view eventName, const std::optional<Fields>& customFields) {
    auto file = EventFile();
    if (file.empty()) {
        NoteOnce("no-folder", LogLevel::Info, "Analytics: no save folder; events are not written");
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = UtcText(Time::UtcNow());
    line["event"] = std::string(eventName);
    if (customFields) {
        // Made an object up front, so a list that is given but empty is written as {} and not as
        // null. A repeated key keeps its first place and takes the last value.
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *customFields)
            fields[key] = value;
        line["fields"] = std::move(fields);
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw out of dump.
    if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // The line sits in the stream's buffer until it is closed; a full disk
    // only shows there.
    out.close();
    if (!out) NoteOnce("write:" + file.string(), LogLevel::Error, "Analytics: cannot write " + file.string());
}

} // namespace engine
