#pragma once
// Base of the game's managers: a component reached from anywhere through
// T::Instance(), found in the loaded scenes on first use.
//
//   class AudioManager : public SceneSingleton<AudioManager> { ... };
//   if (AudioManager::Exists()) AudioManager::Instance()->PlaySound(...);
//
// Subclasses that override the hooks call the base versions:
//   OnDestroy          do their own clean-up first (skipping event-bus removal
//                      while _isAppQuiting is set), then SceneSingleton<T>::OnDestroy()
//                      last, which forgets the instance.
//   OnApplicationQuit  call SceneSingleton<T>::OnApplicationQuit() so that
//                      _isAppQuiting is set.
// Main thread only.
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace wildmend {

template <class T> class SceneSingleton : public engine::Component {
public:
    // The known instance, or the first T found in the loaded scenes (nullptr,
    // silently, when there is none).
    static T* Instance() {
        std::lock_guard lock(s_lock);
        FindIfUnknown();
        return s_instance.Get();
    }
    // True when an instance is known or can be found.
    static bool Exists() {
        std::lock_guard lock(s_lock);
        FindIfUnknown();
        return static_cast<bool>(s_instance);
    }

    // The optional on-screen debug label, set by the scene.
    void SetDebugLabel(engine::Ref<engine::Text> label) { _txtDebug = std::move(label); }

protected:
    SceneSingleton() = default;

    // Forgets the instance, whichever object is being destroyed: the next
    // Instance() or Exists() looks again.
    void OnDestroy() override { s_instance.Reset(); }
    void OnApplicationQuit() override { _isAppQuiting = true; }

    // Shows message on the debug label and, when showInConsole, logs it in
    // orange; an empty message does nothing.
    void DebugKOV(std::string_view message, bool showInConsole) {
        if (message.empty()) return;
        if (_txtDebug) _txtDebug->SetText(std::string(message));
        if (showInConsole) engine::Log::Info("KOV: <color=orange>" + std::string(message) + "</color>");
    }
    // The debug label's text, or empty without a label.
    std::string GetDebugKOV() const { return _txtDebug ? std::string(_txtDebug->GetText()) : std::string(); }

    engine::Ref<engine::Text> _txtDebug;
    bool _isAppQuiting = false;

private:
    static void FindIfUnknown() {
        if (!s_instance) s_instance = engine::Ref<T>(engine::FindObjectOfType<T>());
    }

    // Guards the lookup only.
    static inline std::mutex s_lock;
    static inline engine::Ref<T> s_instance;
};

} // namespace wildmend
