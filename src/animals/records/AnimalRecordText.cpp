#include "animals/records/AnimalRecordText.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace wildmend {

namespace {

constexpr auto STATUS = [](std::string_view name) { return ParseAnimalStatus(name); };
constexpr auto TYPE = [](std::string_view name) { return ParseAnimalType(name); };
constexpr auto PROBLEM = [](std::string_view name) { return ParseAnimalProblem(name); };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text; every step either takes what it expects or fails, and a
// failure anywhere sends the whole text to the checked reader.
class Walker {
public:
    explicit Walker(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    bool AtEnd() const { return _at == _end; }

    bool Take(std::string_view literal) {
        if (static_cast<size_t>(_end - _at) < literal.size() || std::memcmp(_at, literal.data(), literal.size()) != 0)
            return false;
        _at += literal.size();
        return true;
    }

    // `"key":`
    bool Key(std::string_view key) { return Take("\"") && Take(key) && Take("\":"); }

    // A whole number in [min, INT32_MAX]; a fraction, an exponent or a value out
    // of range is the checked reader's to refuse.
    bool Int(int32_t& out, int64_t min = INT32_MIN) {
        bool negative = _at < _end && *_at == '-';
        if (negative) ++_at;
        const char* digits = _at;
        while (_at < _end && IsDigit(*_at) && _at - digits <= 10) ++_at;
        const auto count = _at - digits;
        if (count == 0 || count > 10 || (count > 1 && *digits == '0')) return false;
        if (_at < _end && (*_at == '.' || *_at == 'e' || *_at == 'E')) return false;
        int64_t value = 0;
        for (const char* d = digits; d < _at; ++d) value = value * 10 + (*d - '0');
        if (negative) value = -value;
        if (value < min || value > INT32_MAX) return false;
        out = static_cast<int32_t>(value);
        return true;
    }

    // null (the field keeps its value) or a JSON number that fits a float.
    bool Float(float& out) {
        if (Take("null")) return true;
        const char* start = _at;
        if (_at < _end && *_at == '-') ++_at;
        if (!TakeDigits(true)) return false;
        bool whole = true;
        if (_at < _end && *_at == '.') {
            ++_at;
            whole = false;
            if (!TakeDigits(false)) return false;
        }
        if (_at < _end && (*_at == 'e' || *_at == 'E')) {
            ++_at;
            whole = false;
            if (_at < _end && (*_at == '+' || *_at == '-')) ++_at;
            if (!TakeDigits(false)) return false;
        }
        // A whole "-0" is the integer 0 to the checked reader, not -0.0.
        if (whole && _at - start == 2 && start[0] == '-' && start[1] == '0') return false;
        if (_at - start > 40) return false;
        // strtod, not a floating-point from_chars: the browser build's library has none.
        // It reads like the checked reader's parser; under- and overflow are left to that reader.
        char digits[48];
        const size_t length = static_cast<size_t>(_at - start);
        std::memcpy(digits, start, length);
        digits[length] = '\0';
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(digits, &end);
        if (errno == ERANGE || end != digits + length || !std::isfinite(value) || value < -FLT_MAX || value > FLT_MAX)
            return false;
        out = static_cast<float>(value);
        return true;
    }

    bool Bool(bool& out) {
        if (Take("true")) return out = true, true;
        if (Take("false")) return out = false, true;
        return false;
    }

    // A quoted text of letters, digits and the time's punctuation only: nothing to unescape.
    bool Plain(std::string_view& out) {
        if (!Take("\"")) return false;
        const char* start = _at;
        while (_at < _end && _at - start <= 32 &&
               (IsDigit(*_at) || (*_at >= 'A' && *_at <= 'Z') || (*_at >= 'a' && *_at <= 'z') || *_at == '-' ||
                *_at == ':' || *_at == '.'))
            ++_at;
        out = std::string_view(start, static_cast<size_t>(_at - start));
        return Take("\"");
    }

    // parse is one of the lambdas below, not a function's address: the browser
    // build's linker took those addresses for functions of another signature.
    template <class Enum, class Parse>
    bool Name(Enum& out, Parse parse) {
        std::string_view name;
        if (!Plain(name)) return false;
        auto value = parse(name);
        if (!value) return false;
        out = *value;
        return true;
    }

    bool Time(DateTime& out) {
        if (Take("null")) return true;
        std::string_view text;
        if (!Plain(text)) return false;
        auto time = DateTime::FromIsoString(text);
        if (!time) return false;
        out = *time;
        return true;
    }

    bool Reward(std::shared_ptr<wildmend::Reward>& out) {
        if (Take("null")) return true;
        wildmend::Reward reward;
        if (!Take("{") || !Key("Commodity") || !Name(reward.Commodity, ParseCommodityType) || !Take(",") ||
            !Key("Quantity") || !Int(reward.Quantity) || !Take("}"))
            return false;
        out = std::make_shared<wildmend::Reward>(reward);
        return true;
    }

    bool Condition(std::shared_ptr<AnimalStatusCondition>& out) {
        if (Take("null")) return true;
        AnimalStatusCondition condition{};
        if (!Take("{") || !Key("Id") || !Int(condition.Id, 0) || !Take(",") || !Key("Status") ||
            !Name(condition.Status, STATUS) || !Take("}"))
            return false;
        out = std::make_shared<AnimalStatusCondition>(condition);
        return true;
    }

private:
    // One digit or more; with `number`, no leading zero before others.
    bool TakeDigits(bool number) {
        const char* start = _at;
        while (_at < _end && IsDigit(*_at)) ++_at;
        if (_at == start) return false;
        return !(number && *start == '0' && _at - start > 1);
    }

    const char* _at;
    const char* _end;
};

} // namespace

std::shared_ptr<AnimalData> ReadWrittenAnimal(std::string_view text) {
    Walker w(text);
    auto animal = std::make_shared<AnimalData>();
    AnimalData& a = *animal;
    // The fields as AnimalToJson writes them, in its order.
    bool read = w.Take("{") && w.Key("Id") && w.Int(a.Id, 0) && w.Take(",") &&
                w.Key("Type") && w.Name(a.Type, TYPE) && a.Type != AnimalType::Null && w.Take(",") &&
                w.Key("MapLocation") && w.Int(a.MapLocation, -1) && w.Take(",") &&
                w.Key("TravelDistance") && w.Float(a.TravelDistance) && w.Take(",") &&
                w.Key("MaxTravelTime") && w.Float(a.MaxTravelTime) && w.Take(",") &&
                w.Key("Problem") && w.Name(a.Problem, PROBLEM) && w.Take(",") &&
                w.Key("PuzzleMatchLevel") && w.Int(a.PuzzleMatchLevel) && w.Take(",") &&
                w.Key("Status") && w.Name(a.Status, STATUS) && w.Take(",") &&
                w.Key("StatusChangeTime") && w.Time(a.StatusChangeTime) && w.Take(",") &&
                w.Key("TimeToStatusChange") && w.Float(a.TimeToStatusChange) && w.Take(",") &&
                w.Key("StatusTimerActive") && w.Bool(a.StatusTimerActive) && w.Take(",") &&
                w.Key("MapMeepleShown") && w.Bool(a.MapMeepleShown) && w.Take(",") &&
                w.Key("UnlockCondition") && w.Condition(a.UnlockCondition) && w.Take(",") &&
                w.Key("Reward1") && w.Reward(a.Reward1) && w.Take(",") &&
                w.Key("Reward2") && w.Reward(a.Reward2) && w.Take(",") &&
                w.Key("Reward3") && w.Reward(a.Reward3) && w.Take("}") && w.AtEnd();
    return read ? animal : nullptr;
}

} // namespace wildmend
