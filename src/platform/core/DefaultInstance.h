#pragma once
// The process-wide instance of a platform service (preference store, analytics logger, page opener) that
// the app installs at start-up and game code reaches through the service's static Default(). The service
// objects themselves stay ordinary classes, so tests make and install their own.

#include <memory>
#include <utility>

namespace sky {

template <typename T>
class DefaultInstance {
public:
    /// The installed instance; if none is installed yet, installs and returns `makeStandIn()`.
    template <typename MakeStandIn>
    static T& Get(MakeStandIn makeStandIn) {
        std::unique_ptr<T>& instance = Slot();
        if (!instance)
            instance = makeStandIn();
        return *instance;
    }
    /// Replaces the installed instance (nullptr removes it).
    static void Install(std::unique_ptr<T> instance) { Slot() = std::move(instance); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace sky
