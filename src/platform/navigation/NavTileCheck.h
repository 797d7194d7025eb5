#pragma once
// Checks serialised Detour tile data before Detour reads it. Detour trusts its input: a count that does not
// fit the data or an index past its array makes it read and write outside the tile. A tile that passes here
// holds only counts that match its size and indices within their arrays, so a damaged or hand-edited cache
// file is refused instead of crashing the game.

#include <span>
#include <string>

namespace sky {

/// Far beyond any level, and near enough that Detour's squared distances stay finite: a point of a tile or an
/// origin of the grid past it is refused.
constexpr float kMaxNavCoordinate = 1.0e6f;

/// Empty when `data` (4-byte aligned) is a whole, consistent tile of at most `maxPolys` polygons; otherwise
/// what is wrong with it.
std::string CheckNavTile(std::span<const unsigned char> data, int maxPolys);

}  // namespace sky
