// Inside the library: the table of live instances behind the integer handles of its interfaces
// (technical databases, text databases, projects). Handles are numbers handed out once and never
// again, so a closed or foreign handle is refused without ever being dereferenced. Instances are
// shared: a call that found one keeps it alive (InstanceRef) while another thread closes it, and
// it is released when the last such call returns.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kormel::plib {

// A counted reference to an instance that reads as a plain pointer to it (null when none).
template <class T>
class InstanceRef {
public:
    InstanceRef() = default;
    InstanceRef(std::nullptr_t) {}
    InstanceRef(std::shared_ptr<T> instance) : instance_(std::move(instance)) {}
    operator T*() const { return instance_.get(); }
    T* operator->() const { return instance_.get(); }
    T* get() const { return instance_.get(); }

private:
    std::shared_ptr<T> instance_;
};

template <class T>
class InstanceTable {
public:
    // Registers an instance and returns its new handle (1, 2, 3 ... in the order of registering).
    int Add(std::shared_ptr<T> instance) {
        std::lock_guard<std::mutex> hold(lock_);
        int handle = ++last_;
        live_[handle] = std::move(instance);
        return handle;
    }
    // The instance of a live handle, or null.
    InstanceRef<T> Find(int handle) {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = live_.find(handle);
        return it == live_.end() ? InstanceRef<T>() : InstanceRef<T>(it->second);
    }
    // Finds and forgets a handle in one locked step, so that of two threads closing the same
    // handle only one gets the instance; later lookups of the handle give null.
    InstanceRef<T> Take(int handle) {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = live_.find(handle);
        if (it == live_.end()) return InstanceRef<T>();
        InstanceRef<T> taken(std::move(it->second));
        live_.erase(it);
        return taken;
    }
    // Forgets every handle; the instances are released as their last references go.
    void TakeAll() {
        std::map<int, std::shared_ptr<T>> gone;
        {
            std::lock_guard<std::mutex> hold(lock_);
            gone.swap(live_);
        }
    }

private:
    std::mutex lock_;
    std::map<int, std::shared_ptr<T>> live_;
    int last_ = 0;
};

}  // namespace kormel::plib
