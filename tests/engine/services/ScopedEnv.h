/*
 * Each Set saves the variable's current value, or its absence, before changing it; the destructor
 * puts the saved values back through the same Apply.
 */
#pragma once
// Sets or clears environment variables for one test and restores them after.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        // Newest first, so a name set twice ends at its oldest saved value: A, then B, then C goes
        // back to B, then A.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it)
            Apply(it->first, it->second);
    }

    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

} // namespace engine::test
