#pragma once
// Held / went-down / went-up state of a fixed set of buttons, latched once per frame.
//
// Devices (or scripts) report the raw held state at any time; Latch() at the start of a frame turns it into
// this frame's view, which then stays fixed for the whole frame, including its fixed steps. A press that is
// released again before the next latch still counts: it reads held and down for one frame, then up.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

class EdgeTracker {
public:
    explicit EdgeTracker(size_t count = 0) { Resize(count); }

    /// Changes the number of buttons; existing states are kept, new ones start released.
    void Resize(size_t count);
    size_t Count() const { return m_count; }

    /// Records the device's state of button `index` now (between latches).
    void SetRaw(size_t index, bool held);
    bool Raw(size_t index) const { return Bit(m_raw, index); }
    /// Releases every button (focus loss, scene change).
    void ReleaseAll();

    /// Starts a frame: computes held, down and up from the raw states seen since the last latch.
    void Latch();

    bool Held(size_t index) const { return Bit(m_held, index); }
    bool Down(size_t index) const { return Bit(m_down, index); }
    bool Up(size_t index) const { return Bit(m_up, index); }

private:
    using Words = std::vector<uint64_t>;
    static bool Bit(const Words& words, size_t index) {
        return index < words.size() * 64 && ((words[index / 64] >> (index % 64)) & 1u);
    }
    static void SetBit(Words& words, size_t index, bool value);

    size_t m_count = 0;
    Words m_raw;
    Words m_pressedSinceLatch;
    Words m_held;
    Words m_down;
    Words m_up;
};

}  // namespace sky
