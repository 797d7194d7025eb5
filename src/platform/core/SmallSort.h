#pragma once
// A stable sort for the short lists a frame orders (cameras by depth, canvases by sort order): an insertion
// sort in place, where std::stable_sort would take a heap buffer every frame.

#include <cstddef>
#include <utility>
#include <vector>

namespace sky {

/// Sorts `items` by `less`, keeping equal items in their order. Quadratic: for lists of a few dozen.
template <typename T, typename Less>
void StableSortSmall(std::vector<T>& items, Less less) {
    for (size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

}  // namespace sky
