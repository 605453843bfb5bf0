#pragma once

#include <atomic>

namespace oru {

// A value that one thread may read while another writes it. It reads and assigns like a plain T.
// Keeping several of them consistent with each other still takes a lock.
template <typename T>
class Shared {
public:
    Shared(T initial = T{}) : value(initial) {}
    Shared(const Shared& other) : value(other.Get()) {}

    Shared& operator=(const Shared& other) {
        value = other.Get();
        return *this;
    }
    Shared& operator=(T next) {
        value = next;
        return *this;
    }

    T Get() const { return value; }
    operator T() const { return value; }
    T operator++() { return ++value; }

private:
    std::atomic<T> value;
};

}  // namespace oru
