#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// An ordered list of pointers that stays cheap when items leave it one by one from either end,
// which is how boards empty themselves. The items stay packed: a removal closes its gap by
// moving the items on its shorter side, so an item kept at either end (a board's marker) does
// not leave a growing run of gaps for every later search to walk over.
template <typename T> class TPtrList {
public:
    int Count() const { return FCount; }

    void Add(T* item) {
        FItems.push_back(item);
        ++FCount;
    }

    T* Items(int index) const { return FItems[FFirst + static_cast<size_t>(index)]; }

    int IndexOf(const T* item) const {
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
            f(FItems[i]);
    }

private:
    bool RemoveAt(size_t slot) {
        const auto items = FItems.begin();
        if (slot - FFirst < FItems.size() - slot) {
            std::move_backward(items + static_cast<std::ptrdiff_t>(FFirst),
                               items + static_cast<std::ptrdiff_t>(slot),
                               items + static_cast<std::ptrdiff_t>(slot + 1));
            FItems[FFirst++] = nullptr;
        } else {
            std::move(items + static_cast<std::ptrdiff_t>(slot + 1), FItems.end(),
                      items + static_cast<std::ptrdiff_t>(slot));
            FItems.pop_back();
        }
        --FCount;
        // The slots before the first item are given back once they are the larger part.
        if (FCount == 0) {
            FItems.clear();
            FFirst = 0;
        } else if (FFirst > FItems.size() / 2) {
            FItems.erase(FItems.begin(), FItems.begin() + static_cast<std::ptrdiff_t>(FFirst));
            FFirst = 0;
        }
        return true;
    }

    std::vector<T*> FItems;
    size_t FFirst = 0;
    int FCount = 0;
};
