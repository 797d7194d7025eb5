/*
 * Packs button states 64 to a word, so Latch finds the edges of a whole word with a few bit
 * operations.
 */
#include "platform/input/EdgeTracker.h"

#include <algorithm>

namespace sky {

void EdgeTracker::Resize(size_t count) {
    m_count = count;
    // Rounds up to whole words: 64 buttons take one, 65 take two.
    const size_t words = (count + 63) / 64;
    for (Words* w : {&m_raw, &m_pressedSinceLatch, &m_held, &m_down, &m_up})
        w->resize(words, 0);
}

void EdgeTracker::SetBit(Words& words, size_t index, bool value) {
    const uint64_t mask = uint64_t{1} << (index % 64);
    if (value) {
        words[index / 64] |= mask;
    } else {
        words[index / 64] &= ~mask;
    }
}

void EdgeTracker::SetRaw(size_t index, bool held) {
    if (index >= m_count)
        return;
    SetBit(m_raw, index, held);
    if (held)
        SetBit(m_pressedSinceLatch, index, true);
}

// Leaves m_held alone, so the next Latch reports the held buttons as up.
void EdgeTracker::ReleaseAll() {
    std::fill(m_raw.begin(), m_raw.end(), 0);
    std::fill(m_pressedSinceLatch.begin(), m_pressedSinceLatch.end(), 0);
}

void EdgeTracker::Latch() {
    for (size_t i = 0; i < m_held.size(); ++i) {
        // A tap shorter than a frame is held for this one frame.
        const uint64_t now = m_raw[i] | m_pressedSinceLatch[i];
        // Both edges compare against the previous frame's m_held, so they must come before it is
        // replaced.
        m_down[i] = now & ~m_held[i];
        m_up[i] = m_held[i] & ~now;
        m_held[i] = now;
        m_pressedSinceLatch[i] = 0;
    }
}

}  // namespace sky
