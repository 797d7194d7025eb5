#pragma once
// What an animator reports about the state a layer plays.

#include <string_view>

#include "platform/animation/AnimatorHash.h"

namespace sky {

struct AnimatorStateInfo {
    int shortNameHash = 0;        ///< hash of the state's name
    int fullPathHash = 0;         ///< hash of "Layer.State"
    float normalizedTime = 0.0f;  ///< 0 at the start, 1 at the end of one play; beyond 1 for looping states
    float length = 0.0f;          ///< seconds of one play at speed 1
    float speed = 1.0f;           ///< the state's speed times its speed parameter
    bool loop = false;

    /// Whether this is the state of that name ("Run") or full path ("Base.Run").
    bool IsName(std::string_view name) const { return IsName(HashAnimatorName(name)); }
    /// The same test with a name hashed beforehand (Animator::StringToHash).
    bool IsName(int hash) const { return hash != 0 && (hash == shortNameHash || hash == fullPathHash); }
};

}  // namespace sky
