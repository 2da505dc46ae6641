// A table of the live instances behind the integer handles of the text and technical-database
// interfaces. Handles are numbers handed out once (never reused), so a closed or foreign handle
// is recognised as invalid without ever being dereferenced.
#pragma once

#include <map>
#include <mutex>

template <class T>
class InstanceTable {
public:
    // Registers an instance and returns its new handle (positive).
    int Add(T* instance) {
        std::lock_guard<std::mutex> hold(lock_);
        int handle = ++last_;
        live_[handle] = instance;
        return handle;
    }
    // The instance of a live handle, or null.
    T* Find(int handle) {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = live_.find(handle);
        return it == live_.end() ? nullptr : it->second;
    }
    // Forgets a handle; later lookups of it give null.
    void Remove(int handle) {
        std::lock_guard<std::mutex> hold(lock_);
        live_.erase(handle);
    }

private:
    std::mutex lock_;
    std::map<int, T*> live_;
    int last_ = 0;
};
