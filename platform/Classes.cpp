// Classes.cpp: component ownership: an owner destroys what it owns.
#include "Classes.h"

#include <algorithm>

namespace vexlor {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    // The list is read afresh each turn and the child leaves it before its delete, so a child's
    // destructor may delete a sibling without upsetting the loop.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        // With no owner set, the child's destructor skips RemoveComponent.
        c->FOwner = nullptr;
        delete c;
    }
}

void TComponent::InsertComponent(TComponent* c) { FComponents.push_back(c); }

void TComponent::RemoveComponent(TComponent* c) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), c), FComponents.end());
}

}  // namespace vexlor
