#include "platform/physics/ContactDispatcher.h"

#include <algorithm>
#include <tuple>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace sky {

namespace {

// The hooks by phase (Enter, Stay, Exit).
constexpr void (Behaviour::*kTriggerHooks[])(Collider&) = {
    &Behaviour::OnTriggerEnter, &Behaviour::OnTriggerStay, &Behaviour::OnTriggerExit};
constexpr void (Behaviour::*kCollisionHooks[])(const Collision&) = {
    &Behaviour::OnCollisionEnter, &Behaviour::OnCollisionStay, &Behaviour::OnCollisionExit};

bool IsDynamicBody(const Rigidbody* body) {
    return body && !body->IsKinematic();
}

Vector3 VelocityOf(const Collider& collider) {
    const Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->ImpactVelocity() : Vector3::Zero();
}

// Whether a hook of this pair would reach anyone: a listener on a collider's object or on its body's object.
bool Heard(const Collider& collider) {
    if (collider.GetGameObject().HasContactListeners())
        return true;
    const Rigidbody* body = collider.AttachedRigidbody();
    return body && body->GetGameObject().HasContactListeners();
}

// Pair handles only ever name colliders, and a reused slot has a new generation.
Collider* ResolveCollider(Handle handle) {
    return static_cast<Collider*>(Object::Resolve(handle));
}

}  // namespace

bool ContactDispatcher::Pair::operator<(const Pair& other) const {
    return std::tie(a.index, a.generation, b.index, b.generation) <
           std::tie(other.a.index, other.a.generation, other.b.index, other.b.generation);
}

void ContactDispatcher::Dispatch(btCollisionDispatcher& dispatcher) {
    m_dispatching = true;
    CollectPairs(dispatcher);
    RunRound();
    m_previous.swap(m_current);
    for (Pair& pair : m_previous)
        pair.manifold = nullptr;
    RunEndedContacts();
    m_dispatching = false;
}

void ContactDispatcher::EndContactsOf(const Collider& collider) {
    m_ended.push_back(collider.GetHandle());
    if (m_dispatching)
        return;
    m_dispatching = true;
    RunEndedContacts();
    m_dispatching = false;
}

void ContactDispatcher::CollectPairs(btCollisionDispatcher& dispatcher) {
    m_current.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        Collider* c0 = PhysicsWorld::ColliderOf(*manifold->getBody0(), first.m_index0);
        Collider* c1 = PhysicsWorld::ColliderOf(*manifold->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1 || (!Heard(*c0) && !Heard(*c1)))
            continue;
        const bool trigger = c0->IsTrigger() || c1->IsTrigger();
        Rigidbody* b0 = c0->AttachedRigidbody();
        Rigidbody* b1 = c1->AttachedRigidbody();
        if (b0 && b0 == b1)
            continue;
        const bool moving = b0 || b1 || c0->MovesItself() || c1->MovesItself();
        if (trigger ? !moving : (!IsDynamicBody(b0) && !IsDynamicBody(b1)))
            continue;
        const bool c0First = c0->GetHandle().index < c1->GetHandle().index;
        Pair pair;
        pair.a = (c0First ? c0 : c1)->GetHandle();
        pair.b = (c0First ? c1 : c0)->GetHandle();
        pair.trigger = trigger;
        pair.aIsBody0 = c0First;
        pair.manifold = manifold;
        m_current.push_back(pair);
    }
    std::sort(m_current.begin(), m_current.end());
    m_current.erase(std::unique(m_current.begin(), m_current.end(),
                                [](const Pair& x, const Pair& y) { return x.SameColliders(y); }),
                    m_current.end());
}

// Walks the two sorted lists together: pairs only in the new list enter, pairs in both stay, pairs only in
// the old list exit. A pair whose enter was skipped (a side left the world earlier in its round) enters now.
void ContactDispatcher::RunRound() {
    size_t i = 0;
    size_t j = 0;
    while (i < m_previous.size() || j < m_current.size()) {
        if (j == m_current.size() || (i < m_previous.size() && m_previous[i] < m_current[j])) {
            if (m_previous[i].entered)
                RunHooks(m_previous[i], Phase::Exit);
            ++i;
        } else if (i == m_previous.size() || m_current[j] < m_previous[i]) {
            m_current[j].entered = RunHooks(m_current[j], Phase::Enter);
            ++j;
        } else {
            const Phase phase = m_previous[i++].entered ? Phase::Stay : Phase::Enter;
            m_current[j].entered = RunHooks(m_current[j], phase) || phase == Phase::Stay;
            ++j;
        }
    }
}

// Exits of colliders that left while hooks ran (or between steps). An exit hook may end further colliders,
// so this repeats until no ended collider is left.
void ContactDispatcher::RunEndedContacts() {
    while (!m_ended.empty()) {
        m_exits.clear();
        for (const Handle ended : m_ended) {
            auto involves = [ended](const Pair& pair) { return pair.a == ended || pair.b == ended; };
            std::copy_if(m_previous.begin(), m_previous.end(), std::back_inserter(m_exits), involves);
            m_previous.erase(std::remove_if(m_previous.begin(), m_previous.end(), involves),
                             m_previous.end());
        }
        m_ended.clear();
        for (const Pair& pair : m_exits) {
            if (pair.entered)
                RunHooks(pair, Phase::Exit);
        }
    }
}

bool ContactDispatcher::RunHooks(const Pair& pair, Phase phase) {
    Collider* a = ResolveCollider(pair.a);
    Collider* b = ResolveCollider(pair.b);
    if (!a || !b)
        return false;
    // A hook earlier in this round may have taken one side out of the world; its exit follows the round.
    if (phase != Phase::Exit && (!a->IsInWorld() || !b->IsInWorld()))
        return false;
    Deliver(*a, *b, pair, true, phase);
    Deliver(*b, *a, pair, false, phase);
    return true;
}

void ContactDispatcher::Deliver(Collider& self, Collider& other, const Pair& pair, bool selfIsA,
                                Phase phase) {
    m_filled = false;
    GameObject& own = self.GetGameObject();
    DeliverTo(own, self, other, pair, selfIsA, phase);
    Rigidbody* body = self.AttachedRigidbody();
    if (body && &body->GetGameObject() != &own) {
        DeliverTo(body->GetGameObject(), self, other, pair, selfIsA, phase);
    }
}

void ContactDispatcher::FillCollision(Collider& self, Collider& other, const Pair& pair, bool selfIsA,
                                      Phase phase) {
    m_collision.collider = &other;
    m_collision.gameObject = &other.GetGameObject();
    m_collision.rigidbody = other.AttachedRigidbody();
    m_collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    m_collision.contacts.clear();
    if (phase == Phase::Exit || !pair.manifold)
        return;
    // Bullet's normal points from body 1 towards body 0; flip it when this side is body 1.
    const bool selfIsBody0 = selfIsA == pair.aIsBody0;
    const float sign = selfIsBody0 ? 1.0f : -1.0f;
    for (int i = 0; i < pair.manifold->getNumContacts(); ++i) {
        const btManifoldPoint& point = pair.manifold->getContactPoint(i);
        ContactPoint contact;
        contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        contact.normal = FromBullet(point.m_normalWorldOnB) * sign;
        contact.separation = point.getDistance();
        contact.thisCollider = &self;
        contact.otherCollider = &other;
        m_collision.contacts.push_back(contact);
    }
}

// Indexed loop: a hook may add components to the object while we walk its list. Colliders are behaviours
// without contact hooks, so they are skipped; the collision record is filled for the first real receiver.
void ContactDispatcher::DeliverTo(GameObject& object, Collider& self, Collider& other, const Pair& pair,
                                  bool selfIsA, Phase phase) {
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        const TypeInfo& type = component->Type();
        if (!type.IsA(Behaviour::StaticType()) || type.IsA(Collider::StaticType()) ||
            !component->IsActiveAndEnabled()) {
            continue;
        }
        auto& behaviour = static_cast<Behaviour&>(*component);
        const auto index = static_cast<size_t>(phase);
        if (pair.trigger) {
            (behaviour.*kTriggerHooks[index])(other);
            continue;
        }
        if (!m_filled)
            FillCollision(self, other, pair, selfIsA, phase);
        m_filled = true;
        (behaviour.*kCollisionHooks[index])(m_collision);
    }
}

}  // namespace sky
