/*
 * Keeps the ownership tree of components and the weak links to them. A constructor enters the
 * component in its owner's list; the destructor clears the weak links, destroys what it owns and
 * then leaves the owner. Both list changes go out through Notification, which passes them on to
 * the listening siblings.
 */
#include "component.h"

#include <algorithm>

void TWeakRefBase::Attach(TComponent* target) {
    Detach();
    FTarget = target;
    if (!target)
        return;
    FNext = target->FWeakRefs;
    if (FNext)
        FNext->FPrev = this;
    target->FWeakRefs = this;
}

void TWeakRefBase::Detach() {
    if (!FTarget)
        return;
    if (FPrev)
        FPrev->FNext = FNext;
    else
        FTarget->FWeakRefs = FNext;
    if (FNext)
        FNext->FPrev = FPrev;
    FTarget = nullptr;
    FPrev = FNext = nullptr;
}

TComponent::TComponent(TComponent* AOwner) : FOwner(nullptr) {
    // This runs while only the base is constructed, so a listener told of the insertion must not
    // use the newcomer's derived part yet.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    ClearWeakRefs();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::ClearWeakRefs() {
    while (FWeakRefs)
        FWeakRefs->Detach();
}

TComponent::TOwned& TComponent::Owned() {
    if (!FOwned)
        FOwned = std::make_unique<TOwned>();
    return *FOwned;
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (!FOwned)
        return;
    // By index: a listener may itself leave during the walk.
    const std::vector<TComponent*>& listeners = FOwned->Listeners;
    for (size_t i = 0; i < listeners.size(); ++i)
        listeners[i]->Notification(AComponent, Operation);
}

void TComponent::ListenToSiblings() {
    if (!FOwner)
        return;
    std::vector<TComponent*>& listeners = FOwner->Owned().Listeners;
    if (std::find(listeners.begin(), listeners.end(), this) == listeners.end())
        listeners.push_back(this);
}

void TComponent::DestroyComponents() {
    while (TComponent* last = FOwned ? FOwned->Components.Last() : nullptr)
        delete last; // its destructor takes it out of the owned components
}

void TComponent::InsertComponent(TComponent* AComponent) {
    AComponent->FOwner = this;
    Owned().Components.Add(AComponent);
    Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    TOwned& owned = Owned();
    // Leaves the listeners before the notice goes out, so a component under destruction is not
    // told of its own removal.
    std::erase(owned.Listeners, AComponent);
    Notification(AComponent, TOperation::opRemove);
    owned.Components.Remove(AComponent);
    AComponent->FOwner = nullptr;
}
