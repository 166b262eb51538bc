// Settings of a test's own, at their defaults, made the engine's current settings while a test
// runs, so that it may change any of them.
#pragma once

#include <memory>

#include "base/TConfig.h"

class ConfigPropia {
public:
    // Makes fresh settings and makes them current, keeping the engine's.
    void Pon()
    {
        anterior = Config;
        config = std::make_unique<TConfig>();
        config->Init();
        Config = config.get();
    }
    // Puts the engine's settings back and deletes these.
    void Quita()
    {
        Config = anterior;
        config.reset();
    }
    // The test's settings.
    TConfig* operator->() const { return config.get(); }

private:
    std::unique_ptr<TConfig> config;
    TConfig* anterior = nullptr;
};
