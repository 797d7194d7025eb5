#pragma once
// Timed sequences as C++20 coroutines.
//
//   Coroutine Intro::Play() {
//       Show();
//       co_await WaitForSeconds{2.0f};   // scaled game time: waits while the time scale is 0
//       co_await NextFrame{};            // resumes in the next frame
//       co_await WaitForSecondsRealtime{1.0f};
//       Hide();
//   }
//   ...  StartCoroutine(Play());
//
// StartCoroutine runs the body at once up to its first wait; the engine resumes it in step 4 of the frame.
// A sequence ends when its body returns, when its behaviour is removed or its object deactivated, or on
// StopAllCoroutines / StopCoroutine.

#include <coroutine>
#include <cstdint>
#include <exception>

namespace sky {

class Scheduler;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};

/// Identifies a running sequence; 0 is none.
using CoroutineId = uint64_t;

class Coroutine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, ScaledTime, RealTime, NextFrame };

    struct promise_type {
        Scheduler* scheduler = nullptr;
        CoroutineId id = 0;
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0.0f;

        Coroutine get_return_object() { return Coroutine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds wait) {
            waitKind = WaitKind::ScaledTime;
            waitSeconds = wait.seconds;
            return {};
        }
        Awaiter await_transform(WaitForSecondsRealtime wait) {
            waitKind = WaitKind::RealTime;
            waitSeconds = wait.seconds;
            return {};
        }
        Awaiter await_transform(NextFrame) {
            waitKind = WaitKind::NextFrame;
            waitSeconds = 0.0f;
            return {};
        }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = other.m_handle;
            other.m_handle = {};
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    /// Gives up ownership of the frame (the scheduler owns running sequences).
    HandleType Release() {
        HandleType h = m_handle;
        m_handle = {};
        return h;
    }

private:
    explicit Coroutine(HandleType handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    HandleType m_handle;
};

}  // namespace sky
