#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/objects/TransformSystem.h"

// A game component that writes what happens to it into a shared log.
class ProbeComponent : public CustomComponent
{
public:
    static constexpr uint32_t ClassTypeId = HashName(std::string_view("ProbeComponent"));

    std::vector<std::string>* Log = nullptr;
    std::string Tag;
    // Run from OnDestroy, to test what the end-of-frame removal does with it.
    std::function<void()> OnDestroyAction;

    void OnDestroy() override
    {
        Note("destroy");
        if (OnDestroyAction)
            OnDestroyAction();
    }
    void OnCollisionEnter(Collision3D*) override { Note("enter"); }
    void OnCollisionStay(Collision3D*) override { Note("stay"); }
    void OnCollisionExit(Collision3D*) override { Note("exit"); }

    int32_t GetFieldCount() const override { return 1; }
    void GetFieldText(int32_t, std::string& out, std::stringstream&) override { out = Active ? "1" : "0"; }
    void SetFieldFromText(int32_t, const std::string& text, std::stringstream&) override { Active = text == "1"; }
    uint32_t GetFieldHash(int32_t) const override { return HashName("Active"); }
    const char* GetFieldName(int32_t) const override { return "Active"; }
    FieldKind GetFieldKind(int32_t) const override { return FieldKind::Bool; }
    const char* GetClassName() const override { return "ProbeComponent"; }

    static Component* Create(int32_t owner)
    {
        auto* c = new ProbeComponent();
        CustomSystem::Instance()->Add(c);
        c->OwnerIndex = owner;
        c->TypeId = ClassTypeId;
        return c;
    }

private:
    void Note(const char* what)
    {
        if (Log)
            Log->push_back(std::string(what) + ":" + Tag);
    }
};

// A second class, for tests that mix types on one object.
class OtherProbeComponent : public ProbeComponent
{
public:
    static constexpr uint32_t ClassTypeId = HashName(std::string_view("OtherProbeComponent"));
    static Component* Create(int32_t owner)
    {
        auto* c = new OtherProbeComponent();
        CustomSystem::Instance()->Add(c);
        c->OwnerIndex = owner;
        c->TypeId = ClassTypeId;
        return c;
    }
};

// Objects, transforms and game components of their own for each test; while the fixture
// lives they are the ones that handles, components and the front functions use.
class CoreFixture : public testing::Test
{
protected:
    CoreFixture()
    {
        ComponentRegistry::Register(ProbeComponent::ClassTypeId, nullptr, nullptr, &ProbeComponent::Create,
                                    "ProbeComponent");
        ComponentRegistry::Register(OtherProbeComponent::ClassTypeId, nullptr, nullptr,
                                    &OtherProbeComponent::Create, "OtherProbeComponent");
    }

    // A new object with a probe that logs under the object's name.
    GameObject* MakeProbed(const std::string& name, GameObject* parent = nullptr)
    {
        GameObject* o = Objects.Create(name);
        auto* probe = static_cast<ProbeComponent*>(o->AddComponent(ProbeComponent::ClassTypeId));
        probe->Log = &Log;
        probe->Tag = name;
        if (parent)
            o->GetTransform()->SetParentObject(parent);
        return o;
    }

    // Declared in this order so that the manager goes before the systems it uses.
    TransformSystem Transforms;
    CustomSystem Custom;
    GameObjectManager Objects;
    std::vector<std::string> Log;
};
