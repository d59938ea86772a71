#pragma once
// A template is a named factory that builds an object tree; making a copy of
// the template calls it. Its components wake once the whole tree is built.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

class Template {
public:
    using Factory = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Factory factory) : _name(std::move(name)), _factory(std::move(factory)) {}

    bool IsValid() const { return static_cast<bool>(_factory); }
    explicit operator bool() const { return IsValid(); }
    const std::string& Name() const { return _name; }

    // Builds a copy under parent (nullptr: a root of the active scene). The
    // root object is named after the template unless a name is given.
    // An empty template logs an error and builds nothing.
    SceneObject* Instantiate(SceneObject* parent = nullptr, std::string_view name = {}) const;

    // Templates reachable by name, like assets ("Raccoon" figure and so on).
    static void Register(Template value);
    static const Template* Find(std::string_view name);
    static void ClearRegistry();

private:
    std::string _name;
    Factory _factory;
};

} // namespace engine
