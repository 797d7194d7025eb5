/*
 * Turns a bone list in JSON into a checked skeleton and matches it to scene objects by name. Load
 * goes through a shared cache that calls Parse on the file's JSON, and Parse hands each entry to
 * ReadBone. Parents must be listed before children; BuildObjects relies on that order to create
 * missing objects in one pass.
 */
#include "platform/animation/Skeleton.h"

#include "platform/animation/AssetCache.h"
#include "platform/animation/ContentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

AssetCache<Skeleton>& Cache() {
    static AssetCache<Skeleton> cache;
    return cache;
}

// Visits each child before its descendants, and the first match keeps the slot. Objects that are
// not bones are searched too, so a bone may sit below a helper object.
void CollectBones(Transform& transform, std::array<Ref<Transform>, kHumanBoneCount>& bones) {
    for (Transform* child : transform.Children()) {
        if (const auto bone = HumanBoneFromName(child->GetGameObject().Name())) {
            Ref<Transform>& slot = bones[static_cast<size_t>(*bone)];
            if (slot.IsUnset())
                slot = child;
        }
        CollectBones(*child, bones);
    }
}

}  // namespace

std::string Skeleton::PathOf(const Skeleton* asset) {
    return Cache().PathOf(asset);
}

std::shared_ptr<const Skeleton> Skeleton::Load(const std::string& path, ReadContext& requester) {
    return Cache().Load(path, requester, &Skeleton::Parse);
}

std::shared_ptr<const Skeleton> Skeleton::Parse(const nlohmann::json& json, ReadContext& ctx) {
    auto skeleton = std::make_shared<Skeleton>();
    ContentFields fields(json, ctx, {"bones"});
    const nlohmann::json* bones = fields.Find("bones");
    if (!bones || !bones->is_array()) {
        fields.FailAt("bones", "a list of bones, parents before children");
        return nullptr;
    }
    // Shared by all ReadBone calls: it detects duplicates, parents listed too late and, after the
    // loop, missing bones. A rejected bone stays unmarked, so it is also reported as missing.
    std::array<bool, kHumanBoneCount> seen{};
    PathScope scope(ctx, "bones");
    for (size_t i = 0; i < bones->size(); ++i) {
        PathScope item(ctx, i);
        skeleton->ReadBone((*bones)[i], ctx, seen);
    }
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        if (!seen[i])
            ctx.Fail(Concat("the bone \"", HumanBoneName(static_cast<HumanBone>(i)), "\" in the list"));
    }
    // Success means every bone was read, so each m_order entry is a real index for Get.
    return ctx.HasErrors() ? nullptr : skeleton;
}

bool Skeleton::ReadBone(const nlohmann::json& json, ReadContext& ctx,
                        std::array<bool, kHumanBoneCount>& seen) {
    ContentFields fields(json, ctx, {"name", "parent", "position", "rotation", "axis", "length"});
    Bone bone;
    bool ok = fields.Valid() && fields.Required("name", bone.bone);
    if (ok && seen[static_cast<size_t>(bone.bone)])
        ok = fields.FailAt("name", "each bone listed once");
    // An explicit null counts as no parent, which only Hips may have.
    if (const nlohmann::json* parent = fields.Find("parent"); parent && !parent->is_null()) {
        HumanBone parentBone;
        if (fields.Required("parent", parentBone)) {
            if (!seen[static_cast<size_t>(parentBone)])
                ok = fields.FailAt("parent", "a bone listed earlier");
            bone.parent = parentBone;
        } else {
            ok = false;
        }
    } else if (ok && bone.bone != HumanBone::Hips) {
        ok = fields.FailAt("parent", "a parent bone (only Hips hangs from the object itself)");
    }
    // The read comes before "&& ok" so that it runs even after an earlier failure, and one pass
    // reports the errors of all members.
    ok = fields.Optional("position", bone.localPosition) && ok;
    ok = fields.Optional("rotation", bone.localRotation) && ok;
    ok = fields.Optional("axis", bone.axis) && ok;
    ok = fields.Optional("length", bone.length) && ok;
    if (bone.length < 0.0f)
        ok = fields.FailAt("length", "a length of 0 or more metres");
    if (!ok)
        return false;
    bone.axis = bone.axis.Normalized();
    seen[static_cast<size_t>(bone.bone)] = true;
    // The size before the push is the new bone's index: the first bone gets 0, the second 1.
    m_order[static_cast<size_t>(bone.bone)] = m_bones.size();
    m_bones.push_back(bone);
    return true;
}

void Skeleton::BuildObjects(World& world, Transform& root) const {
    std::array<Ref<Transform>, kHumanBoneCount> transforms;
    FindBoneTransforms(root, transforms);
    for (const Bone& bone : m_bones) {
        Ref<Transform>& slot = transforms[static_cast<size_t>(bone.bone)];
        if (slot)
            continue;
        // The parent was handled earlier in this loop, so its slot already holds a found or newly
        // created object.
        Transform* parent = bone.parent ? transforms[static_cast<size_t>(*bone.parent)].Get() : &root;
        GameObject& object = world.CreateObject(HumanBoneName(bone.bone), parent ? parent : &root);
        object.GetTransform().SetLocalPosition(bone.localPosition);
        object.GetTransform().SetLocalRotation(bone.localRotation);
        // Stored so that child bones later in the list attach to this object.
        slot = object.GetTransform();
    }
}

void Skeleton::FindBoneTransforms(Transform& root, std::array<Ref<Transform>, kHumanBoneCount>& bones) {
    // CollectBones fills only unset slots, so references left from an earlier search must be
    // cleared first.
    bones.fill(nullptr);
    CollectBones(root, bones);
}

}  // namespace sky
