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

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // By index: a listener may itself leave during the walk.
    for (size_t i = 0; i < FListeners.size(); ++i)
        FListeners[i]->Notification(AComponent, Operation);
}

void TComponent::ListenToSiblings() {
    if (FOwner && std::find(FOwner->FListeners.begin(), FOwner->FListeners.end(), this) ==
                      FOwner->FListeners.end())
        FOwner->FListeners.push_back(this);
}

void TComponent::DestroyComponents() {
    while (TComponent* last = FComponents.Last())
        delete last; // its destructor takes it out of FComponents
}

void TComponent::InsertComponent(TComponent* AComponent) {
    AComponent->FOwner = this;
    FComponents.Add(AComponent);
    Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    std::erase(FListeners, AComponent);
    Notification(AComponent, TOperation::opRemove);
    FComponents.Remove(AComponent);
    AComponent->FOwner = nullptr;
}
