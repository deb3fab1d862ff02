/*
 * Registers two test components and Event, then checks what the registry and the generated field
 * tables hold. Types are registered first and the tables built afterwards, before each test. From
 * there the tests go through lookup by name hash, creation through the stored factory, and reading
 * and writing fields as text by their position in the table.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/events/Event.h"
#include "tests/engine/core/GameComponentTestTypes.h"

using qwtest::Bare;
using qwtest::Probe;

namespace
{
// Serves only as an address that differs from Probe::Create; no test here calls it.
Component* OtherFactory(int32_t)
{
    return nullptr;
}

struct Registered : testing::Test
{
    // The registry is reached through static calls and outlives a fixture, so this repeats
    // registration for each test and depends on repeats changing nothing.
    void SetUp() override
    {
        Probe::RegisterType();
        Bare::RegisterType();
        Event::RegisterType();
        ComponentRegistry::BuildFieldTables();
    }
    // New for each test, so the component made by the factory test gets index 0.
    CustomSystem Custom;
};
} // namespace

TEST_F(Registered, EveryClassStartsItsTableWithActive)
{
    Bare bare;
    EXPECT_EQ(bare.GetFieldCount(), 1);
    EXPECT_STREQ(bare.GetFieldName(0), "Active");
    EXPECT_EQ(bare.GetFieldKind(0), FieldKind::Bool);
    EXPECT_EQ(bare.GetFieldHash(0), HashName("Active"));
    EXPECT_STREQ(bare.GetClassName(), "TestBare");
    EXPECT_EQ(bare.AsSerializable(), &bare);

    Probe probe;
    ASSERT_EQ(probe.GetFieldCount(), 2);
    EXPECT_STREQ(probe.GetFieldName(0), "Active");
    EXPECT_STREQ(probe.GetFieldName(1), "Speed");
    EXPECT_EQ(probe.GetFieldKind(1), FieldKind::Plain);

    Event event;
    ASSERT_EQ(event.GetFieldCount(), 2);
    EXPECT_STREQ(event.GetFieldName(1), "EventObserverCount");
    EXPECT_STREQ(event.GetClassName(), "Event");
}

TEST_F(Registered, BuildingTheTablesAgainAddsNothing)
{
    // A full rebuild and a direct call for one class must both leave the sizes alone: Probe keeps
    // Active and Speed, Bare keeps Active.
    ComponentRegistry::BuildFieldTables();
    Probe::BuildActiveField();
    EXPECT_EQ(Probe::FieldTable().size(), 2u);
    EXPECT_EQ(Bare::FieldTable().size(), 1u);
}

TEST_F(Registered, TheFirstRegistrationOfAnIdStays)
{
    // Same id, other factory and name: the call is ignored and the lookup by the old name still
    // gives Probe's entry.
    ComponentRegistry::Register(Probe::ClassTypeId, nullptr, nullptr, &OtherFactory, "Impostor");
    const ComponentTypeInfo* info = ComponentRegistry::Find(HashName("TestProbe"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Create, &Probe::Create);
    EXPECT_STREQ(info->ClassName, "TestProbe");
    EXPECT_EQ(ComponentRegistry::Find(HashName("NoSuchClass")), nullptr);
}

TEST_F(Registered, FactoryEntersTheComponentAndStampsOwnerAndType)
{
    const ComponentTypeInfo* info = ComponentRegistry::Find(HashName("TestProbe"));
    // The argument is the owner's index. The factory also places the component in the live
    // CustomSystem, which is why Custom finds it at 0.
    Component* c = info->Create(7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->OwnerIndex, 7);
    EXPECT_EQ(c->TypeId, HashName("TestProbe"));
    EXPECT_EQ(c->Index, 0);
    EXPECT_EQ(c->Generation, 1);
    EXPECT_TRUE(c->IsAliveAndActive());
    EXPECT_EQ(Custom.GetAt(0), c);
}

TEST_F(Registered, FieldsGoToAndFromTextThroughTheirDescriptors)
{
    Probe probe;
    std::string text;
    std::stringstream stream;
    probe.SetActive(true);
    probe.GetFieldText(0, text, stream);
    EXPECT_EQ(text, "1");
    probe.Speed = 0.25f;
    probe.GetFieldText(1, text, stream);
    EXPECT_EQ(text, "0.25");

    std::stringstream reading;
    probe.SetFieldFromText(0, "0", reading);
    EXPECT_FALSE(probe.IsActive());
    probe.SetFieldFromText(1, "2.5", reading);
    EXPECT_FLOAT_EQ(probe.Speed, 2.5f);
    // A flag other than 0 or 1 reads as false and is consumed.
    probe.SetActive(true);
    probe.SetFieldFromText(0, "2", reading);
    EXPECT_FALSE(probe.IsActive());
    // The same stream serves each read, so a leftover "2" or a failed state from the line before
    // would spoil this value.
    probe.SetFieldFromText(1, "4", reading);
    EXPECT_FLOAT_EQ(probe.Speed, 4.0f);
}
