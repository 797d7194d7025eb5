/*
 * Runs delayed calls and coroutines for behaviours when they fall due. Both live in records whose
 * slots are reused, while the queues hold a slot, a generation and a sequence number; cancelling
 * leaves the queue entry behind, to be skipped when it comes up. RunDue makes the due calls first,
 * then resumes the due sequences. Resume ends either in Suspend, which queues the next wait, or in
 * Finish, which destroys the coroutine.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Time.h"

namespace sky {

namespace {

template <typename Records>
uint32_t AllocateSlot(Records& records, std::vector<uint32_t>& freeList) {
    if (!freeList.empty()) {
        const uint32_t slot = freeList.back();
        freeList.pop_back();
        return slot;
    }
    records.emplace_back();
    return static_cast<uint32_t>(records.size() - 1);
}

}  // namespace

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Invoke(Behaviour& owner, const OperationInfo& operation, OperationArgument argument,
                       double dueTime) {
    const uint32_t slot = AllocateSlot(m_invokes, m_freeInvokes);
    InvokeRecord& record = m_invokes[slot];
    record.owner = owner.GetHandle();
    // Only the address is kept, so the OperationInfo must outlive the scheduled call.
    record.operation = &operation;
    record.argument = std::move(argument);
    record.live = true;
    // Raised for each use of the slot, so the queue entry left by a cancelled call cannot fire the
    // call that takes its place.
    ++record.generation;
    m_invokeQueue.push({dueTime, m_sequence++, slot, record.generation});
}

// An empty name cancels all waiting calls of the owner, whereas IsInvoking gives an empty name no
// such meaning.
void Scheduler::CancelInvoke(const Behaviour& owner, std::string_view operation) {
    for (uint32_t slot = 0; slot < m_invokes.size(); ++slot) {
        InvokeRecord& record = m_invokes[slot];
        if (record.live && record.owner == owner.GetHandle() &&
            (operation.empty() || record.operation->name == operation)) {
            record.live = false;
            m_freeInvokes.push_back(slot);
        }
    }
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const InvokeRecord& record) {
        return record.live && record.owner == owner.GetHandle() && record.operation->name == operation;
    });
}

CoroutineId Scheduler::Start(Behaviour& owner, Coroutine coroutine) {
    Coroutine::HandleType handle = coroutine.Release();
    if (!handle)
        return 0;
    const uint32_t slot = AllocateSlot(m_coroutines, m_freeCoroutines);
    CoroutineRecord& record = m_coroutines[slot];
    record.owner = owner.GetHandle();
    record.handle = handle;
    // The serial fills the upper half and the slot the lower: serial 5 in slot 3 gives
    // 0x500000003. An id kept after its sequence ended therefore does not match a later sequence
    // in the same slot.
    record.id = (static_cast<CoroutineId>(m_nextCoroutineSerial++) << 32) | slot;
    record.live = true;
    record.resuming = false;
    record.stopRequested = false;
    handle.promise().scheduler = this;
    handle.promise().id = record.id;
    ++owner.m_runningCoroutines;
    // Copied before Resume, which runs the sequence to its first wait and may grow m_coroutines,
    // after which record may no longer be valid. The sequence may already be over when the id is
    // returned.
    const CoroutineId id = record.id;
    Resume(slot);
    return id;
}

void Scheduler::Stop(CoroutineId id) {
    const uint32_t slot = SlotOf(id);
    if (slot >= m_coroutines.size())
        return;
    CoroutineRecord& record = m_coroutines[slot];
    if (!record.live || record.id != id)
        return;
    // A coroutine must not be destroyed while it runs, so one that stops itself is only marked,
    // and Resume finishes it when control comes back.
    if (record.resuming) {
        record.stopRequested = true;
        return;
    }
    Finish(slot);
}

void Scheduler::StopAll(const Behaviour& owner) {
    if (owner.m_runningCoroutines == 0)
        return;
    for (uint32_t slot = 0; slot < m_coroutines.size(); ++slot) {
        const CoroutineRecord& record = m_coroutines[slot];
        if (record.live && record.owner == owner.GetHandle())
            Stop(record.id);
    }
}

void Scheduler::RunDue() {
    RunDueInvokes();

    // Sequences: gather everything due from the three waits, then resume in the order they suspended.
    const uint64_t limit = m_sequence;
    // Due entries are copied out before the first resume, so a sequence that waits again, even for
    // zero seconds, is left for a later RunDue.
    m_due.clear();
    CollectDue(m_scaledQueue, m_clock.time, limit);
    CollectDue(m_realQueue, m_clock.unscaledTime, limit);
    // A sequence that waits for the next frame in this frame's step 4 or earlier resumes in a later frame.
    m_nextFrameRunning.swap(m_nextFrame);
    for (const QueueEntry& entry : m_nextFrameRunning) {
        if (!IsCurrent(entry))
            continue;
        // An entry stored in frame 10 passes from frame 11 on; in frame 10 itself it is put back.
        if (entry.due < static_cast<double>(m_clock.frameCount)) {
            m_due.push_back(entry);
        } else {
            m_nextFrame.push_back(entry);
        }
    }
    m_nextFrameRunning.clear();
    std::sort(m_due.begin(), m_due.end(),
              [](const QueueEntry& a, const QueueEntry& b) { return a.sequence < b.sequence; });
    for (const QueueEntry& entry : m_due) {
        if (IsCurrent(entry))
            Resume(entry.slot);
    }
}

void Scheduler::RunDueInvokes() {
    // Calls scheduled while this runs wait for the next frame, even with no delay.
    const uint64_t limit = m_sequence;
    while (!m_invokeQueue.empty()) {
        const QueueEntry entry = m_invokeQueue.top();
        // Without the sequence limit, an operation that schedules itself for the current time
        // would keep this loop going forever.
        if (entry.due > m_clock.time || entry.sequence >= limit)
            break;
        m_invokeQueue.pop();
        InvokeRecord& record = m_invokes[entry.slot];
        if (!record.live || record.generation != entry.generation)
            continue;
        record.live = false;
        m_freeInvokes.push_back(entry.slot);
        auto* owner = static_cast<Behaviour*>(Object::Resolve(record.owner));
        if (owner)
            record.operation->call(*owner, record.argument);
    }
}

void Scheduler::CollectDue(Queue& queue, double now, uint64_t limit) {
    while (!queue.empty() && queue.top().due <= now && queue.top().sequence < limit) {
        m_due.push_back(queue.top());
        queue.pop();
    }
}

bool Scheduler::IsCurrent(const QueueEntry& entry) const {
    const CoroutineRecord& record = m_coroutines[entry.slot];
    return record.live && static_cast<uint32_t>(record.id >> 32) == entry.generation;
}

void Scheduler::Resume(uint32_t slot) {
    // A removed owner's sequence is cleaned up here when it next falls due, without running any
    // more of its code.
    if (!Object::Resolve(m_coroutines[slot].owner)) {
        Finish(slot);
        return;
    }
    m_coroutines[slot].resuming = true;
    m_coroutines[slot].handle.resume();  // may start other sequences: m_coroutines can grow
    CoroutineRecord& record = m_coroutines[slot];
    record.resuming = false;
    if (record.handle.done() || record.stopRequested) {
        Finish(slot);
    } else {
        Suspend(slot);
    }
}

void Scheduler::Suspend(uint32_t slot) {
    const CoroutineRecord& record = m_coroutines[slot];
    const auto& promise = record.handle.promise();
    // The number is taken at suspension and shared by the wait queues, which lets RunDue merge
    // them into one order.
    const QueueEntry entry{0.0, m_sequence++, slot, static_cast<uint32_t>(record.id >> 32)};
    switch (promise.waitKind) {
        case Coroutine::WaitKind::ScaledTime:
            // Counted from the clock at suspension: a wait of 0.5 begun at time 2.0 is due in the
            // first RunDue at 2.5 or later.
            m_scaledQueue.push({m_clock.time + promise.waitSeconds, entry.sequence, slot, entry.generation});
            break;
        case Coroutine::WaitKind::RealTime:
            m_realQueue.push(
                {m_clock.unscaledTime + promise.waitSeconds, entry.sequence, slot, entry.generation});
            break;
        case Coroutine::WaitKind::NextFrame:
        // A suspension that names no wait is treated as a wait for the next frame.
        case Coroutine::WaitKind::None:
            m_nextFrame.push_back(
                {static_cast<double>(m_clock.frameCount), entry.sequence, slot, entry.generation});
            break;
    }
}

void Scheduler::Finish(uint32_t slot) {
    CoroutineRecord& record = m_coroutines[slot];
    // Lets Clear call this on free slots too without destroying a coroutine or freeing a slot
    // twice.
    if (!record.live)
        return;
    // Cleared before destroy, so a Stop with this id from a destructor inside the coroutine
    // returns early.
    record.live = false;
    record.handle.destroy();
    record.handle = {};
    if (auto* owner = static_cast<Behaviour*>(Object::Resolve(record.owner)))
        --owner->m_runningCoroutines;
    m_freeCoroutines.push_back(slot);
}

void Scheduler::Clear() {
    // Has to come before the records are cleared: a coroutine handle does not destroy its
    // coroutine when it goes away, and Finish also lowers the owner's count.
    for (uint32_t slot = 0; slot < m_coroutines.size(); ++slot)
        Finish(slot);
    for (InvokeRecord& record : m_invokes)
        record.live = false;
    m_invokes.clear();
    m_freeInvokes.clear();
    m_invokeQueue = {};
    m_scaledQueue = {};
    m_realQueue = {};
    m_nextFrame.clear();
    m_coroutines.clear();
    m_freeCoroutines.clear();
}

}  // namespace sky
