#pragma once
// Component fields that name animation assets by content path ("content/animation/hero.controller.json"):
// read through the asset caches, written back as the same path; null (or an absent field) means none.

#include <memory>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Log.h"

namespace sky {

template <typename Asset>
struct AssetFieldCodec {
    static bool Read(const nlohmann::json& j, std::shared_ptr<const Asset>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string())
            return ctx.Fail(Concat("the content path of a ", Asset::kAssetKind, " file, or null"), j);
        out = Asset::Load(j.get<std::string>(), ctx);
        return out != nullptr;
    }
    static nlohmann::json Write(const std::shared_ptr<const Asset>& asset, WriteContext&) {
        return asset ? nlohmann::json(Asset::PathOf(asset.get())) : nlohmann::json(nullptr);
    }
};

template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> : AssetFieldCodec<AnimatorController> {
    static constexpr const char* kName = "animator controller path";
};
template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>> : AssetFieldCodec<AnimationClip> {
    static constexpr const char* kName = "animation clip path";
};
template <>
struct FieldCodec<std::shared_ptr<const Skeleton>> : AssetFieldCodec<Skeleton> {
    static constexpr const char* kName = "skeleton path";
};

}  // namespace sky
