/*
 * Turns the settings section into checked values, then lowers the costly ones when the renderer's
 * name shows a CPU rasteriser. Reading also notes which quality keys were present. AdaptTo
 * respects those notes, so it belongs after FromSection, while AffordOn ignores them and limits
 * whatever values it is passed.
 */
#include "platform/render/GraphicsSettings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sky {

namespace {

constexpr int kSoftwareShadowMapSize = 1024;

/// The range checks the reader cannot express: [name, value, lowest, highest].
bool CheckRange(ReadContext& ctx, const char* key, float value, float lowest, float highest) {
    // NaN fails both comparisons, so it is reported as out of range too.
    if (value >= lowest && value <= highest)
        return true;
    PathScope scope(ctx, key);
    return ctx.Fail(Concat("a value in ", lowest, "..", highest), value);
}

}  // namespace

bool GraphicsSettings::FromSection(const nlohmann::json& section, const std::string& file,
                                   GraphicsSettings& out, std::string& error) {
    ReadContext ctx(file, nullptr);
    PathScope scope(ctx, "graphics");
    // Everything is read into a local, so a failure leaves the caller's settings untouched.
    GraphicsSettings read;
    bool ok = FieldCodec<GraphicsSettings>::Read(section, read, ctx);
    if (ok) {
        // The chain stops at the first value out of range, so one mistake is reported at a time.
        ok = CheckRange(ctx, "width", static_cast<float>(read.width), 320, 7680) &&
             CheckRange(ctx, "height", static_cast<float>(read.height), 240, 4320) &&
             CheckRange(ctx, "msaa", static_cast<float>(read.msaa), 0, 16) &&
             CheckRange(ctx, "shadowMapSize", static_cast<float>(read.shadowMapSize), 256, 8192) &&
             CheckRange(ctx, "shadowDistance", read.shadowDistance, 1, 2000) &&
             CheckRange(ctx, "shadowSoftness", read.shadowSoftness, 0, 4) &&
             CheckRange(ctx, "shadowFilterTaps", static_cast<float>(read.shadowFilterTaps), 2, 3) &&
             CheckRange(ctx, "sunIntensity", read.sunIntensity, 0, 8);
    }
    if (!ok) {
        error =
            ctx.Errors().empty() ? "render: bad graphics settings" : Concat("render: ", ctx.Errors().front());
        return false;
    }
    // Presence is recorded because the value cannot show it: an explicit msaa of 4 equals the
    // default but must still survive AdaptTo.
    read.msaaGiven = section.contains("msaa");
    read.shadowMapSizeGiven = section.contains("shadowMapSize");
    read.shadowFilterTapsGiven = section.contains("shadowFilterTaps");
    out = read;
    return true;
}

bool GraphicsSettings::IsSoftwareRenderer(std::string_view rendererName) {
    return rendererName.find("llvmpipe") != std::string_view::npos ||
           rendererName.find("softpipe") != std::string_view::npos;
}

void GraphicsSettings::AffordOn(std::string_view rendererName, int& msaa, int& shadowMapSize) {
    if (!IsSoftwareRenderer(rendererName))
        return;
    msaa = 0;
    // Only ever lowers the size: 2048 becomes 1024, while 512 stays 512.
    shadowMapSize = std::min(shadowMapSize, kSoftwareShadowMapSize);
}

bool GraphicsSettings::AdaptTo(std::string_view rendererName) {
    if (!IsSoftwareRenderer(rendererName))
        return false;
    const GraphicsSettings before = *this;
    if (!msaaGiven)
        msaa = 0;
    if (!shadowMapSizeGiven)
        shadowMapSize = std::min(shadowMapSize, kSoftwareShadowMapSize);
    if (!shadowFilterTapsGiven)
        shadowFilterTaps = 2;
    // Compares values, not the path taken: with all three keys given, the result is false even on
    // a CPU rasteriser.
    return msaa != before.msaa || shadowMapSize != before.shadowMapSize ||
           shadowFilterTaps != before.shadowFilterTaps;
}

}  // namespace sky
