#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

/// The identity of a scene object or component: a slot in the process-wide handle table and
/// the generation of that slot when the handle was taken. A slot's generation moves on when its
/// owner is destroyed, so an old handle never resolves to whatever takes the slot next.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 only for the null handle

    bool isNull() const { return generation == 0; }
    friend bool operator==(Handle, Handle) = default;
};

/// Base of everything a Ref can point at (GameObject, Component). Registers itself in the
/// handle table when made and leaves it when released or destroyed. Game thread only.
class Referable {
  public:
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;

    Handle handle() const { return m_handle; }
    /// The live target of `handle`, or nullptr once it has been released.
    static Referable* resolve(Handle handle);
    /// Live entries in the handle table (for tests and benchmarks).
    static std::size_t liveCount();

  protected:
    Referable();
    ~Referable();
    /// Makes every Ref to this resolve to null from now on; called when destruction begins, so
    /// that nothing reaches a half-destroyed object. Idempotent.
    void releaseHandle();

  private:
    Handle m_handle;
};

/// A reference to a GameObject or a Component that cannot dangle: it resolves to the live
/// target, or to null once the target has been destroyed. Use it for every field that points
/// at another object or component. Copying is free; resolving is one table look-up.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_handle(target ? handleOf(*target) : Handle{}) {}
    Ref(T& target) : m_handle(handleOf(target)) {}
    /// A Ref to a derived class converts to a Ref to its base.
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.get()) {}

    /// The target, or nullptr when there is none or it is gone.
    T* get() const {
        if (m_handle.isNull()) return nullptr;
        Referable* live = Referable::resolve(m_handle);
        return live ? static_cast<T*>(live) : nullptr;
    }
    T* operator->() const {
        T* target = get();
        assert(target && "Ref used after its target was destroyed, or never set");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    /// Whether both were taken of the same target (a Ref to a gone target equals only Refs to
    /// that same target, not an empty Ref).
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_handle == b.m_handle; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    Handle handle() const { return m_handle; }

  private:
    static Handle handleOf(const T& target) {
        return static_cast<const Referable&>(target).handle();
    }

    Handle m_handle;
};

}  // namespace engine
