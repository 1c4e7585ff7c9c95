#pragma once

#include <cstddef>
#include <vector>

// An ordered list of pointers that stays cheap when items leave it one by one from either end,
// which is how boards empty themselves: removal marks a hole, holes at the ends are dropped at
// once and holes in the middle are squeezed out only when an index is next needed.
template <typename T> class TPtrList {
public:
    int Count() const { return FCount; }

    void Add(T* item) {
        FItems.push_back(item);
        ++FCount;
    }

    T* Items(int index) const {
        Compact();
        return FItems[FFirst + static_cast<size_t>(index)];
    }

    int IndexOf(const T* item) const {
        Compact();
        for (size_t i = FFirst; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return static_cast<int>(i - FFirst);
        return -1;
    }

    T* First() const { return FCount ? FItems[FFirst] : nullptr; }
    T* Last() const { return FCount ? FItems.back() : nullptr; }

    // Looks from both ends at once, so taking out the first or the last item costs nothing.
    bool Remove(const T* item) {
        if (!item || FCount == 0)
            return false;
        size_t front = FFirst, back = FItems.size();
        while (front < back) {
            if (FItems[front] == item)
                return RemoveAt(front);
            --back;
            if (FItems[back] == item)
                return RemoveAt(back);
            ++front;
        }
        return false;
    }

    template <typename F> void ForEach(F&& f) const {
        for (size_t i = FFirst; i < FItems.size(); ++i)
            if (FItems[i])
                f(FItems[i]);
    }

private:
    bool RemoveAt(size_t slot) {
        FItems[slot] = nullptr;
        --FCount;
        while (FFirst < FItems.size() && !FItems[FFirst])
            ++FFirst;
        while (!FItems.empty() && !FItems.back())
            FItems.pop_back();
        if (FFirst >= FItems.size()) {
            FItems.clear();
            FFirst = 0;
        } else if (FFirst > FItems.size() / 2) {
            FItems.erase(FItems.begin(), FItems.begin() + static_cast<std::ptrdiff_t>(FFirst));
            FFirst = 0;
        }
        return true;
    }

    void Compact() const {
        if (FItems.size() - FFirst == static_cast<size_t>(FCount) && FFirst == 0)
            return;
        size_t out = 0;
        for (size_t i = FFirst; i < FItems.size(); ++i)
            if (FItems[i])
                FItems[out++] = FItems[i];
        FItems.resize(out);
        FFirst = 0;
    }

    mutable std::vector<T*> FItems;
    mutable size_t FFirst = 0;
    int FCount = 0;
};
