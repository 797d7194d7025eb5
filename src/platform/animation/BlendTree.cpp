/*
 * Reads a blend tree from JSON and turns one or two parameter values into a weight for each child
 * clip. Parse accepts a tree only after CheckLayout has ruled out layouts that the weight formulas
 * can't handle, such as equal thresholds or coinciding positions. ComputeWeights then picks the
 * formula by tree type: linear between neighbouring thresholds, a split between the two enclosing
 * directions, or a comparison of each clip with every other. Each formula yields weights that are
 * not negative and add up to 1, apart from rounding.
 */
#include "platform/animation/BlendTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/animation/ContentFields.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

/// Positions closer to the centre than this count as the centre.
constexpr float kCentreRadius = 1e-4f;
/// How much more an angle (radians) counts than a relative change of radius in freeform blending.
constexpr float kAngleWeight = 2.0f;

struct Point {
    float x;
    float y;

    float Length() const { return std::sqrt(x * x + y * y); }
};

// The angle is in radians, from -pi to pi, and positive counter-clockwise: from (1, 0) to (0, 1)
// it is pi/2. The lengths cancel out, so the points needn't be normalised.
float SignedAngle(const Point& from, const Point& to) {
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}

}  // namespace

bool BlendTree::Parse(const nlohmann::json& json, ReadContext& ctx,
                      const ParameterLookup& findFloatParameter) {
    ContentFields fields(json, ctx, {"type", "parameter", "parameters", "children"});
    if (!fields.Valid() || !fields.Required("type", m_type))
        return false;
    if (m_type == BlendTreeType::Simple1D) {
        std::string name;
        if (!fields.Required("parameter", name))
            return false;
        PathScope scope(ctx, "parameter");
        m_parameterX = findFloatParameter(name, ctx);
    } else {
        std::vector<std::string> names;
        if (!fields.Required("parameters", names))
            return false;
        PathScope scope(ctx, "parameters");
        if (names.size() != 2)
            return ctx.Fail("two float parameters [x, y]");
        m_parameterX = findFloatParameter(names[0], ctx);
        m_parameterY = findFloatParameter(names[1], ctx);
    }
    const nlohmann::json* children = fields.Find("children");
    if (!children || !children->is_array() || children->empty()) {
        return fields.FailAt("children", "a list of at least one clip");
    }
    PathScope scope(ctx, "children");
    // A negative index means the parameter wasn't found. The children are still read, so that one
    // pass reports their errors too.
    bool ok = m_parameterX >= 0 && (m_type == BlendTreeType::Simple1D || m_parameterY >= 0);
    for (size_t i = 0; i < children->size(); ++i) {
        PathScope item(ctx, i);
        // ReadChild stands to the left of && so that it runs even after an earlier child has
        // failed.
        ok = ReadChild((*children)[i], ctx) && ok;
    }
    // The layout is checked only if every child was read: a failed child isn't stored, so later
    // ones would be reported under the wrong index.
    return ok && CheckLayout(ctx);
}

bool BlendTree::ReadChild(const nlohmann::json& json, ReadContext& ctx) {
    const bool is1D = m_type == BlendTreeType::Simple1D;
    // The accepted field depends on the tree type: a threshold in 1D, a position in 2D.
    ContentFields fields(json, ctx, {"clip", is1D ? "threshold" : "position"});
    Child child;
    std::string clipPath;
    if (!fields.Valid() || !fields.Required("clip", clipPath))
        return false;
    if (is1D) {
        if (!fields.Required("threshold", child.threshold))
            return false;
    } else {
        std::vector<float> position;
        if (!fields.Required("position", position))
            return false;
        if (position.size() != 2)
            return fields.FailAt("position", "two numbers [x, y]");
        child.x = position[0];
        child.y = position[1];
    }
    {
        PathScope scope(ctx, "clip");
        child.clip = AnimationClip::Load(clipPath, ctx);
    }
    if (!child.clip)
        return false;
    m_children.push_back(std::move(child));
    return true;
}

// Compares each child with all earlier ones and reports a clash on the later of the two.
bool BlendTree::CheckLayout(ReadContext& ctx) const {
    for (size_t i = 0; i < m_children.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            const Child& a = m_children[j];
            const Child& b = m_children[i];
            PathScope scope(ctx, i);
            if (m_type == BlendTreeType::Simple1D) {
                // Strictly rising thresholds let Weights1D search in order and keep its divisor
                // above zero.
                if (b.threshold <= a.threshold)
                    return ctx.Fail("thresholds that increase from child to child");
                continue;
            }
            const Point pa{a.x, a.y};
            const Point pb{b.x, b.y};
            if (std::fabs(pa.x - pb.x) < kCentreRadius && std::fabs(pa.y - pb.y) < kCentreRadius) {
                return ctx.Fail(Concat("a position different from child ", j, "'s"));
            }
            // A clip at the centre has no direction, so it can't clash with another clip's.
            const bool bothDirectional = pa.Length() >= kCentreRadius && pb.Length() >= kCentreRadius;
            if (m_type == BlendTreeType::SimpleDirectional2D && bothDirectional &&
                std::fabs(SignedAngle(pa, pb)) < 1e-3f) {
                return ctx.Fail(Concat("a direction different from child ", j,
                                       "'s (simple directional trees have one clip per direction)"));
            }
        }
    }
    return true;
}

// The span must have one entry per child. It is cleared first because the 1D and simple
// directional formulas write only the entries that get a share.
void BlendTree::ComputeWeights(float x, float y, std::span<float> weights) const {
    std::fill(weights.begin(), weights.end(), 0.0f);
    if (m_children.size() == 1) {
        weights[0] = 1.0f;
        return;
    }
    switch (m_type) {
        case BlendTreeType::Simple1D:
            Weights1D(x, weights);
            break;
        case BlendTreeType::SimpleDirectional2D:
            WeightsSimpleDirectional(x, y, weights);
            break;
        case BlendTreeType::FreeformDirectional2D:
            WeightsFreeform(x, y, weights);
            break;
    }
}

// Outside the thresholds the first or last clip takes everything. With thresholds 0, 2 and 6, x =
// 3 falls in the second gap, where t = (3 - 2) / (6 - 2) = 0.25, so the weights are 0, 0.75 and
// 0.25.
void BlendTree::Weights1D(float x, std::span<float> weights) const {
    const size_t last = m_children.size() - 1;
    if (x <= m_children[0].threshold) {
        weights[0] = 1.0f;
        return;
    }
    for (size_t i = 0; i < last; ++i) {
        const float low = m_children[i].threshold;
        const float high = m_children[i + 1].threshold;
        if (x <= high) {
            const float t = (x - low) / (high - low);
            weights[i] = 1.0f - t;
            weights[i + 1] = t;
            return;
        }
    }
    weights[last] = 1.0f;
}

void BlendTree::WeightsSimpleDirectional(float x, float y, std::span<float> weights) const {
    const Point p{x, y};
    int centre = -1;
    int before = -1;  // nearest direction clockwise of p
    int after = -1;   // nearest direction counter-clockwise of p
    // The infinities stand for no clip found on that side, so the first one found there is always
    // nearer.
    float beforeAngle = -std::numeric_limits<float>::infinity();
    float afterAngle = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < m_children.size(); ++i) {
        const Point c{m_children[i].x, m_children[i].y};
        if (c.Length() < kCentreRadius) {
            centre = static_cast<int>(i);
            continue;
        }
        const float angle = SignedAngle(p, c);
        // An angle of exactly 0 passes this test and the next, so a clip straight in line with p
        // can become both after and before.
        if (angle >= 0.0f && angle < afterAngle) {
            afterAngle = angle;
            after = static_cast<int>(i);
        }
        if (angle <= 0.0f && angle > beforeAngle) {
            beforeAngle = angle;
            before = static_cast<int>(i);
        }
    }
    // At the centre p has no direction, so the angles found above mean nothing: the centre clip
    // plays alone, or all clips share equally.
    if (p.Length() < kCentreRadius) {
        if (centre >= 0) {
            weights[static_cast<size_t>(centre)] = 1.0f;
        } else {
            std::fill(weights.begin(), weights.end(), 1.0f / static_cast<float>(m_children.size()));
        }
        return;
    }
    // With the two enclosing directions A and B, solve p = a·A + b·B; the centre clip takes what is left
    // inside.
    if (before >= 0 && after >= 0 && before != after) {
        const Child& a = m_children[static_cast<size_t>(after)];
        const Child& b = m_children[static_cast<size_t>(before)];
        // Cramer's rule for the two unknowns. With A = (0, 1), B = (1, 0) and p = (0.25, 0.5), det
        // is -1, wa is 0.5 and wb is 0.25, which leaves 0.25 for a centre clip.
        const float det = a.x * b.y - a.y * b.x;
        // The determinant is near zero when A and B lie on one line through the centre, where the
        // equations have no single solution.
        if (std::fabs(det) > 1e-6f) {
            const float wa = (p.x * b.y - p.y * b.x) / det;
            const float wb = (a.x * p.y - a.y * p.x) / det;
            // A negative share means that p lies outside the wedge between A and B.
            if (wa >= 0.0f && wb >= 0.0f) {
                const float sum = wa + wb;
                if (centre >= 0 && sum < 1.0f) {
                    weights[static_cast<size_t>(after)] = wa;
                    weights[static_cast<size_t>(before)] = wb;
                    weights[static_cast<size_t>(centre)] = 1.0f - sum;
                } else {
                    // Beyond the clips, or without a centre clip, only the ratio counts: shares of
                    // 0.5 and 0.25 become 2/3 and 1/3.
                    weights[static_cast<size_t>(after)] = wa / sum;
                    weights[static_cast<size_t>(before)] = wb / sum;
                }
                return;
            }
        }
    }
    // The enclosing directions are half a turn or more apart: use the nearer one, faded from the centre.
    const int nearest = (after < 0 || (before >= 0 && -beforeAngle < afterAngle)) ? before : after;
    // A clip straight in line with p also ends up here, since before and after are then the same
    // child.
    const Child& n = m_children[static_cast<size_t>(nearest)];
    // This is how far p reaches along the clip's direction, as a fraction of the clip's distance:
    // p = (0.5, 0) and a clip at (1, 0) give 0.5. Pointing away from the clip gives 0.
    const float along = Mathf::Clamp01((p.x * n.x + p.y * n.y) / (n.x * n.x + n.y * n.y));
    if (centre >= 0) {
        weights[static_cast<size_t>(nearest)] = along;
        weights[static_cast<size_t>(centre)] = 1.0f - along;
    } else {
        weights[static_cast<size_t>(nearest)] = 1.0f;
    }
}

// Measures p against the line from clip i to each other clip j, in a space of relative radius and
// weighted angle. The influence of i falls from 1 at i to 0 at j, and the lowest value over all j
// counts. For clips at (1, 0) and (3, 0) with p = (2, 0), the first has bandX = 1 and pointX =
// 0.5, so its influence is 0.5, and the second gets 0.5 too.
void BlendTree::WeightsFreeform(float x, float y, std::span<float> weights) const {
    const Point p{x, y};
    const float pLength = p.Length();
    float total = 0.0f;
    for (size_t i = 0; i < m_children.size(); ++i) {
        const Point pi{m_children[i].x, m_children[i].y};
        const float iLength = pi.Length();
        float influence = 1.0f;
        for (size_t j = 0; j < m_children.size(); ++j) {
            if (j == i)
                continue;
            const Point pj{m_children[j].x, m_children[j].y};
            const float jLength = pj.Length();
            // This can't be zero, because CheckLayout rejects two clips that both sit at the
            // centre point.
            const float meanLength = 0.5f * (iLength + jLength);
            // A clip at the centre has no direction of its own: it borrows the direction of the other point.
            const float angleToJ =
                iLength < kCentreRadius   ? (pLength < kCentreRadius ? 0.0f : SignedAngle(p, pj))
                : jLength < kCentreRadius ? (pLength < kCentreRadius ? 0.0f : SignedAngle(pi, p))
                                          : SignedAngle(pi, pj);
            // Without a direction for both the clip and p, only the difference in radius counts.
            const float angleToP =
                (iLength < kCentreRadius || pLength < kCentreRadius) ? 0.0f : SignedAngle(pi, p);
            const float bandX = (jLength - iLength) / meanLength;
            const float bandY = kAngleWeight * angleToJ;
            const float pointX = (pLength - iLength) / meanLength;
            const float pointY = kAngleWeight * angleToP;
            const float bandSqr = bandX * bandX + bandY * bandY;
            // Two clips this close in both radius and angle give no line to measure along, so the
            // pair is skipped.
            if (bandSqr < 1e-12f)
                continue;
            influence = std::min(influence, 1.0f - (pointX * bandX + pointY * bandY) / bandSqr);
        }
        // A negative influence means that p lies beyond some other clip, so this one drops out.
        weights[i] = std::max(influence, 0.0f);
        total += weights[i];
    }
    // Equal shares avoid a division by zero when no clip has any influence.
    if (total <= 0.0f) {
        std::fill(weights.begin(), weights.end(), 1.0f / static_cast<float>(m_children.size()));
        return;
    }
    // Influences are found clip by clip and needn't add up to 1, so they are scaled by their
    // total.
    for (float& w : weights)
        w /= total;
}

}  // namespace sky
