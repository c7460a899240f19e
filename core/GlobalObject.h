#pragma once
// The base of a plain (non-component) process-wide singleton: T::Instance() makes the one T on
// first use, runs its Init() and hands it to GlobalObjectManager, which owns it from then on.
#include <memory>

#include "core/GlobalObjectManager.h"
#include "core/IGlobalObject.h"

template <class T>
class GlobalObject : public IGlobalObject {
public:
    static T* Instance() {
        if (_instance) return _instance;
        auto created = std::make_unique<T>();
        T* const made = created.get();
        _instance = made;
        made->Init();
        GlobalObjectManager::Retain(std::move(created));
        return made;
    }

    void Active() override {}
    // Forgets the instance; the next Instance() builds a fresh one.
    void Release() override { _instance = nullptr; }

protected:
    GlobalObject() = default;
    virtual void Init() {}

private:
    static inline T* _instance = nullptr;
};
