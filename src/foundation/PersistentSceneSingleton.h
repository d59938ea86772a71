#pragma once
// A manager whose object survives scene loads and unloads.
//
// Subclasses that override Awake call PersistentSceneSingleton<T>::Awake()
// first (some register their event handlers before it); OnDestroy and
// OnApplicationQuit are as for SceneSingleton.
//
// There is no duplicate check: if a second object of the class is loaded
// later, both live on and Instance() keeps the one it found first.
#include "engine/core/Engine.h"
#include "foundation/SceneSingleton.h"

namespace wildmend {

template <class T> class PersistentSceneSingleton : public SceneSingleton<T> {
protected:
    PersistentSceneSingleton() = default;

    void Awake() override { engine::DontDestroyOnLoad(&this->GetSceneObject()); }
};

} // namespace wildmend
