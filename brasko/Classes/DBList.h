// The ordered lists of model objects held by the project (rooms) and a room (supply devices,
// obstacles). The objects belong to the object factory: the list releases them through it.
#pragma once

#include "Classes/ObjFactory.h"
#include "Classes/TrackedAlloc.h"

#include <algorithm>
#include <cstdint>
#include <vector>

template <class T>
class CDB_List {
public:
    explicit CDB_List(CDB_ObjFactory* factory = nullptr) : Factory(factory) {}
    ~CDB_List() { DisposeAll(); }
    CDB_List(const CDB_List&) = delete;
    CDB_List& operator=(const CDB_List&) = delete;

    void SetFactory(CDB_ObjFactory* factory) { Factory = factory; }

    // The first object with that identifier, else null.
    T* FindById(int32_t id) const {
        for (T* item : Items)
            if (item->GetId() == id) return item;
        return nullptr;
    }
    // Releases every object through the factory and empties the list; the last non-zero result.
    int DisposeAll() {
        int result = 0;
        std::vector<T*, brasko::TrackedAllocator<T*>> items;
        items.swap(Items);
        for (T* item : items) {
            const int r = Factory ? Factory->DisposeObject(item) : -1;
            if (r != 0) result = r;
        }
        return result;
    }
    // CDB_Obj::Save of every object; the last non-zero result.
    int SaveAll() {
        int result = 0;
        for (T* item : Items) {
            const int r = item->Save();
            if (r != 0) result = r;
        }
        return result;
    }
    int size() const { return static_cast<int>(Items.size()); }
    bool empty() const { return Items.empty(); }
    // The object at the index; null outside 0 .. size() - 1.
    T* GetAt(int index) const {
        return index >= 0 && index < size() ? Items[static_cast<size_t>(index)] : nullptr;
    }
    void push_back(T* item) { Items.push_back(item); }
    // Takes the object out of the list (without releasing it); false when not in it. Any model
    // object may be asked for.
    bool remove(const CDB_Obj* object) {
        auto it = Find(object);
        if (it == Items.end()) return false;
        Items.erase(it);
        return true;
    }
    bool contains(const CDB_Obj* object) const { return Find(object) != Items.end(); }
    // Forgets every object without releasing it (the objects are kept elsewhere).
    void clear() { Items.clear(); }

    // Walking the list in order.
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    auto Find(const CDB_Obj* object) const {
        return std::find_if(Items.begin(), Items.end(),
                            [object](const T* item) { return static_cast<const CDB_Obj*>(item) == object; });
    }

    CDB_ObjFactory* Factory;
    std::vector<T*, brasko::TrackedAllocator<T*>> Items;
};
