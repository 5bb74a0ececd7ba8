#pragma once
// Renderables: the drawable components that are enabled on active objects, kept up to date by
// the components themselves as they are enabled and disabled. Building a frame's draw list walks
// these lists instead of searching the scene.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class Renderables {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    // Keeps the order of the others, so a frame draws in the order things were enabled.
    static void Remove(T* item) {
        auto& items = Items();
        auto it = std::find(items.begin(), items.end(), item);
        if (it != items.end()) items.erase(it);
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
