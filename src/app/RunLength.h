#pragma once
// Where a run given --frames or --seconds ends. Seconds are game time, except that while the game stands
// still (time scale 0: a dialog is up or play is paused) real time counts, so that a run always ends.

#include <cstdint>
#include <optional>

#include "platform/scene/Time.h"

namespace skyline {

class RunLength {
public:
    RunLength(std::optional<int64_t> frames, std::optional<double> seconds) : m_frames(frames), m_seconds(seconds) {}

    /// True when the frame about to run, `nextFrameTime` real seconds long, is the run's last.
    bool EndsWith(const sky::Time& time, float nextFrameTime) const;
    /// Counts the frame that just ran, `frameTime` real seconds long.
    void Count(const sky::Time& time, float frameTime);

private:
    double Elapsed(const sky::Time& time) const { return time.time + m_stoppedTime; }

    std::optional<int64_t> m_frames;
    std::optional<double> m_seconds;
    double m_stoppedTime = 0.0;  ///< real seconds of the frames that ran with time stopped
};

}  // namespace skyline
