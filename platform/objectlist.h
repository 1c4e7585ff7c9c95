#pragma once

#include "ptrlist.h"

// A list that owns its items: deleting an entry frees it. Extract takes an item out without
// freeing it, which is what an item does for itself when it is destroyed.
template <typename T> class TObjectList {
public:
    TObjectList() = default;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    ~TObjectList() {
        while (Count() > 0)
            Delete(Count() - 1);
    }

    int Count() const { return FItems.Count(); }
    T* Items(int index) const { return FItems.Items(index); }
    T* First() const { return FItems.First(); }
    int IndexOf(const T* item) const { return FItems.IndexOf(item); }
    void Add(T* item) { FItems.Add(item); }
    T* Extract(T* item) { return FItems.Remove(item) ? item : nullptr; }

    // The item leaves the list before it is freed, so its destructor finds nothing to extract.
    void Delete(int index) {
        T* item = FItems.Items(index);
        FItems.Remove(item);
        delete item;
    }

    template <typename F> void ForEach(F&& f) const { FItems.ForEach(std::forward<F>(f)); }

private:
    TPtrList<T> FItems;
};
