#include "engine/scene/ref.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Referable* target = nullptr;
    std::uint32_t generation = 1;
};

// One table for the process: handles stay valid across worlds and scene loads, and a Ref can
// be resolved without knowing which world its target lived in. Only the game thread uses it.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
    std::size_t live = 0;

    Handle acquire(Referable* target) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].target = target;
        ++live;
        return {index, slots[index].generation};
    }

    void release(Handle handle) {
        Slot& slot = slots[handle.index];
        slot.target = nullptr;
        // Generation 0 is the null handle; skip it when the counter wraps.
        if (++slot.generation == 0) slot.generation = 1;
        free.push_back(handle.index);
        --live;
    }
};

HandleTable& table() {
    static HandleTable instance;
    return instance;
}

}  // namespace

Referable::Referable() : m_handle(table().acquire(this)) {}

Referable::~Referable() {
    releaseHandle();
}

void Referable::releaseHandle() {
    if (m_handle.isNull()) return;
    table().release(m_handle);
    m_handle = {};
}

Referable* Referable::resolve(Handle handle) {
    const HandleTable& t = table();
    if (handle.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[handle.index];
    return slot.generation == handle.generation ? slot.target : nullptr;
}

std::size_t Referable::liveCount() {
    return table().live;
}

}  // namespace engine
