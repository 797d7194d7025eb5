#pragma once
// Delayed calls and timed sequences of one world. Due items run in step 4 of the frame: delayed calls
// first, then sequences, each in order of due time and, for equal times, of scheduling.
// Cost is logarithmic in the number of pending items; only due items are touched in a frame.

#include <queue>
#include <string_view>
#include <vector>

#include "platform/scene/Coroutine.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeInfo.h"

namespace sky {

class Behaviour;
struct Time;

class Scheduler {
public:
    explicit Scheduler(const Time& clock) : m_clock(clock) {}
    ~Scheduler();

    // Delayed calls.
    void Invoke(Behaviour& owner, const OperationInfo& operation, OperationArgument argument, double dueTime);
    void CancelInvoke(const Behaviour& owner, std::string_view operation = {});
    bool IsInvoking(const Behaviour& owner, std::string_view operation) const;

    // Timed sequences.
    CoroutineId Start(Behaviour& owner, Coroutine coroutine);
    void Stop(CoroutineId id);
    void StopAll(const Behaviour& owner);

    /// Runs what is due by the clock's scaled and real time.
    void RunDue();
    void Clear();

    size_t PendingInvokes() const { return m_invokes.size() - m_freeInvokes.size(); }
    size_t RunningCoroutines() const { return m_coroutines.size() - m_freeCoroutines.size(); }

private:
    struct InvokeRecord {
        Handle owner;
        const OperationInfo* operation = nullptr;
        OperationArgument argument;
        uint32_t generation = 0;
        bool live = false;
    };
    struct CoroutineRecord {
        Handle owner;
        Coroutine::HandleType handle;
        CoroutineId id = 0;
        bool live = false;
        bool resuming = false;       ///< its body is running (possibly with other sequences nested in it)
        bool stopRequested = false;  ///< stopped while resuming: destroyed once it suspends
    };
    struct QueueEntry {
        double due;
        uint64_t sequence;
        uint32_t slot;
        uint32_t generation;
        bool operator>(const QueueEntry& o) const {
            return due != o.due ? due > o.due : sequence > o.sequence;
        }
    };
    using Queue = std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<QueueEntry>>;

    void Resume(uint32_t slot);
    void Suspend(uint32_t slot);
    void Finish(uint32_t slot);
    void RunDueInvokes();
    void CollectDue(Queue& queue, double now, uint64_t limit);
    bool IsCurrent(const QueueEntry& entry) const;
    uint32_t SlotOf(CoroutineId id) const { return static_cast<uint32_t>(id & 0xFFFFFFFFu); }

    std::vector<InvokeRecord> m_invokes;
    std::vector<uint32_t> m_freeInvokes;
    Queue m_invokeQueue;

    std::vector<CoroutineRecord> m_coroutines;
    std::vector<uint32_t> m_freeCoroutines;
    Queue m_scaledQueue;
    Queue m_realQueue;
    std::vector<QueueEntry> m_nextFrame;
    std::vector<QueueEntry> m_nextFrameRunning;

    std::vector<QueueEntry> m_due;  ///< reused each frame

    const Time& m_clock;
    uint64_t m_sequence = 0;
    uint32_t m_nextCoroutineSerial = 1;
};

}  // namespace sky
