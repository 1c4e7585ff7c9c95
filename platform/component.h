#pragma once

#include "ptrlist.h"

#include <memory>
#include <vector>

class TComponent;

enum class TOperation { opInsert, opRemove };

// A link to a component that may be destroyed while the link is held: the component's
// destruction clears it, so it never points at freed memory.
class TWeakRefBase {
protected:
    TWeakRefBase() = default;
    TWeakRefBase(const TWeakRefBase& other) { Attach(other.FTarget); }
    TWeakRefBase& operator=(const TWeakRefBase& other) {
        if (this != &other)
            Attach(other.FTarget);
        return *this;
    }
    ~TWeakRefBase() { Detach(); }

    void Attach(TComponent* target);
    void Detach();
    TComponent* FTarget = nullptr;

private:
    friend class TComponent;
    TWeakRefBase* FPrev = nullptr;
    TWeakRefBase* FNext = nullptr;
};

template <typename T> class TWeakRef : private TWeakRefBase {
public:
    TWeakRef() = default;
    explicit TWeakRef(T* target) { Attach(target); }
    TWeakRef& operator=(T* target) {
        Attach(target);
        return *this;
    }
    T* Get() const { return static_cast<T*>(FTarget); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return FTarget != nullptr; }
};

// The base of everything the windows and the board are made of. A component is owned by
// another; the owner destroys what it owns, and when an owned component is removed the owner
// tells those of its components that asked to hear of it.
class TComponent {
public:
    explicit TComponent(TComponent* AOwner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return FOwned ? FOwned->Components.Count() : 0; }
    TComponent* Components(int index) const { return FOwned->Components.Items(index); }

protected:
    // Forwards the notice to the owned components that listen to their siblings.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // Makes this component hear, through Notification, of every component its owner gains or
    // loses. Only listeners are told, so removing one of many pieces costs no walk over all.
    void ListenToSiblings();

    // Destroys the owned components, last first. A class whose components need its own
    // fields calls this at the start of its destructor, while those fields still exist.
    void DestroyComponents();

private:
    friend class TWeakRefBase;
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void ClearWeakRefs();

    // What an owner keeps of what it owns. Most components own nothing (a board's hundred
    // thousand pieces), so it is made with the first one and lasts as long as its owner.
    struct TOwned {
        TPtrList<TComponent> Components;
        std::vector<TComponent*> Listeners;
    };
    TOwned& Owned();

    TComponent* FOwner;
    std::unique_ptr<TOwned> FOwned;
    TWeakRefBase* FWeakRefs = nullptr;
};
