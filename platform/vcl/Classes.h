#pragma once
// Components with ownership, and the string lists.
#include <vector>

#include "platform/vcl/Object.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Types.h"

// A component owns what is created with it as owner and frees it when it is freed itself.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    String Name;
    int Tag = 0;

private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
};
