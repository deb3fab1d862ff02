/*
 * Follows game objects from creation to the reuse of their slots, together with scene callbacks,
 * component entries and walks over the hierarchy. The tests play the frame loop by hand: Destroy
 * only queues an object and EndFrame frees it, while BeginFrame and EndFrame also run the
 * callbacks of their phase. Probe components write lines such as "destroy:A" into a shared log,
 * which makes the order of teardown comparable. Raw pointers serve while an object lives; handles
 * are what is checked once it may be gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/components/CompHandle.h"
#include "engine/core/objects/GameObjectManager.h"
#include "tests/engine/core/CoreTestFixture.h"

using GameObjects = CoreFixture;

TEST_F(GameObjects, CreateGivesEveryObjectATransformInANewSlot)
{
    GameObject* a = Objects.Create("A");
    GameObject* b = Objects.Create("B");
    EXPECT_EQ(a->Index, 0);
    EXPECT_EQ(b->Index, 1);
    EXPECT_EQ(a->Generation, 1);
    EXPECT_TRUE(a->Alive);
    // A new object has 11 fixed entries: 0 to 9 are empty at -1 and entry 10 holds the transform's
    // index. Game components are appended from entry 11 on.
    EXPECT_EQ(a->Components.size(), 11u);
    ASSERT_NE(a->GetTransform(), nullptr);
    EXPECT_EQ(a->GetTransform()->OwnerIndex, 0);
    EXPECT_EQ(a->GetTransform()->GetOwner(), a);
    EXPECT_EQ(b->Components[10], b->GetTransform()->Index);
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_EQ(a->Components[kind], -1);
    EXPECT_TRUE(a->HasComponent(HashName("Transform")));
    EXPECT_FALSE(a->HasComponent(HashName("Renderer")));
}

TEST_F(GameObjects, HandlesGoStaleOnceTheSlotIsFreedAndNeverNameTheNextOccupant)
{
    GameObject* a = Objects.Create("A");
    // A handle stores slot index and generation, so it can outlive the object and still tell that
    // the slot has changed hands.
    const GameObjectHandle handle(a);
    EXPECT_EQ(handle.Get(), a);

    Objects.Destroy(a->Index);
    EXPECT_EQ(handle.Get(), a) << "pending objects stay until the end of the frame";
    EXPECT_TRUE(a->DestroyPending);
    Objects.EndFrame();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle.IsValid());

    GameObject* reused = Objects.Create("B");
    EXPECT_EQ(reused->Index, handle.Index);
    // Slot 0 was generation 1 for A and is 2 for B. The old handle still asks for generation 1 and
    // therefore gets null instead of B.
    EXPECT_EQ(reused->Generation, 2);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(GameObjectHandle(reused).Get(), reused);
    EXPECT_EQ(Objects.Get(0, 1), nullptr);
    EXPECT_EQ(Objects.Get(0, 2), reused);
    // An index beyond the table gives null as well.
    EXPECT_EQ(Objects.Get(7, 1), nullptr);

    const GameObjectHandle empty;
    EXPECT_EQ(empty.Index, -1);
    EXPECT_EQ(empty.Generation, 0xFFFF);
    EXPECT_EQ(empty.Get(), nullptr);
    // A handle made from null equals a default one, so "no object" has a single representation.
    EXPECT_EQ(GameObjectHandle(nullptr), empty);
}

TEST_F(GameObjects, FreedSlotsAreReusedLastInFirstOut)
{
    GameObject* a = Objects.Create("A");
    GameObject* b = Objects.Create("B");
    Objects.Create("C");
    // Each destroy gets its own EndFrame so that the order of freeing is certain: slot 0 first,
    // then slot 1. D takes slot 1, the last one freed, E takes slot 0, and F finds no free slot
    // and opens slot 3.
    Objects.Destroy(a->Index);
    Objects.EndFrame();
    Objects.Destroy(b->Index);
    Objects.EndFrame();
    EXPECT_EQ(Objects.Create("D")->Index, 1);
    EXPECT_EQ(Objects.Create("E")->Index, 0);
    EXPECT_EQ(Objects.Create("F")->Index, 3);
}

// Tree A{B{C}, D}: the queue is A, B, C, D and is taken from the back.
TEST_F(GameObjects, DestroyTakesTheSubtreeAtTheEndOfTheFrameChildrenFirst)
{
    GameObject* a = MakeProbed("A");
    GameObject* b = MakeProbed("B", a);
    GameObject* c = MakeProbed("C", b);
    GameObject* d = MakeProbed("D", a);
    const GameObjectHandle handles[] = {GameObjectHandle(a), GameObjectHandle(b), GameObjectHandle(c), GameObjectHandle(d)};

    Objects.Destroy(a->Index);
    // Parents enter the queue before their children, so taking entries from the back never frees a
    // parent ahead of its child.
    EXPECT_EQ(Objects.DestroyQueue, (std::vector<int32_t>{a->Index, b->Index, c->Index, d->Index}));
    for (const GameObjectHandle& h : handles)
        EXPECT_TRUE(h.IsValid());
    EXPECT_EQ(FindGameObject("C"), c) << "pending objects are still found";
    EXPECT_TRUE(Log.empty());

    Objects.EndFrame();
    EXPECT_EQ(Log, (std::vector<std::string>{"destroy:D", "destroy:C", "destroy:B", "destroy:A"}));
    for (const GameObjectHandle& h : handles)
        EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(FindGameObject("C"), nullptr);
    EXPECT_TRUE(Transforms.Roots.empty());
    // The transforms go back too, one free index for each of the four objects.
    EXPECT_EQ(Transforms.FreeIndices.size(), 4u);
    EXPECT_TRUE(Objects.DestroyQueue.empty());
}

TEST_F(GameObjects, DestroyingTwiceInAFrameQueuesOnce)
{
    GameObject* a = MakeProbed("A");
    Objects.Destroy(a->Index);
    // The object's own Destroy and the manager's must share one pending mark, or the same object
    // would be queued twice.
    a->Destroy();
    Objects.Destroy(a->Index);
    EXPECT_EQ(Objects.DestroyQueue.size(), 1u);
    Objects.EndFrame();
    EXPECT_EQ(Log, (std::vector<std::string>{"destroy:A"}));
    // Slot 0 must appear once; listed twice, it would be handed to two later objects.
    EXPECT_EQ(Objects.FreeList, (std::vector<int32_t>{0}));
}

TEST_F(GameObjects, AChildAttachedAfterItsParentWasQueuedGoesWithIt)
{
    GameObject* parent = MakeProbed("Parent");
    Objects.Destroy(parent->Index);
    // The parent's subtree was queued while it had no children, so this object is not in the
    // queue. The end of the frame has to look at the children again, and still destroy Late before
    // Parent.
    GameObject* late = MakeProbed("Late", parent);
    const GameObjectHandle lateHandle(late);
    Objects.EndFrame();
    EXPECT_EQ(Log, (std::vector<std::string>{"destroy:Late", "destroy:Parent"}));
    EXPECT_FALSE(lateHandle.IsValid());
    EXPECT_TRUE(Transforms.Roots.empty());
}

TEST_F(GameObjects, ObjectsDestroyedFromOnDestroyGoInTheSamePass)
{
    GameObject* a = MakeProbed("A");
    GameObject* b = MakeProbed("B");
    const GameObjectHandle hb(b);
    // Goes through a handle because B might already be gone when A's OnDestroy runs; a raw pointer
    // could not tell.
    static_cast<ProbeComponent*>(a->GetComponent(ProbeComponent::ClassTypeId))->OnDestroyAction = [this, hb] {
        if (GameObject* o = hb.Get())
            Objects.Destroy(o->Index);
    };
    Objects.Destroy(a->Index);
    // The pass goes on until the queue is empty, so B, queued while A is being destroyed, does not
    // wait for another frame.
    Objects.EndFrame();
    EXPECT_EQ(Log, (std::vector<std::string>{"destroy:A", "destroy:B"}));
    EXPECT_FALSE(hb.IsValid());
    EXPECT_TRUE(Objects.DestroyQueue.empty());
}

TEST_F(GameObjects, AComponentOfADestroyedObjectIsFoundThroughItsHandleDuringItsOnDestroy)
{
    GameObject* o = MakeProbed("O");
    auto* probe = static_cast<ProbeComponent*>(o->GetComponent(ProbeComponent::ClassTypeId));
    const CompHandle<ProbeComponent> handle(probe);
    bool resolved = false;
    probe->OnDestroyAction = [&] {
        // The handle must still resolve while OnDestroy runs and go stale only after it. The flag
        // also shows that the action ran at all.
        resolved = handle.Get() == probe;
        // Removing it again from here is ignored: one OnDestroy only.
        if (CustomComponent* self = handle.Get())
            CustomSystem::Instance()->RemoveAt(self->Index);
    };
    Objects.Destroy(o->Index);
    Objects.EndFrame();
    EXPECT_TRUE(resolved);
    EXPECT_EQ(Log, (std::vector<std::string>{"destroy:O"}));
    EXPECT_FALSE(handle.IsValid());
}

TEST_F(GameObjects, DestroyIgnoresIndicesOutsideTheTableAndFreeSlots)
{
    GameObject* a = Objects.Create("A");
    Objects.Destroy(-1);
    Objects.Destroy(5);
    Objects.Destroy(a->Index);
    Objects.EndFrame();
    // The slot is free by now. Queueing it again would put it on the free list a second time,
    // which the size check at the end rules out.
    Objects.Destroy(a->Index);
    EXPECT_TRUE(Objects.DestroyQueue.empty());
    Objects.EndFrame();
    EXPECT_EQ(Objects.FreeList.size(), 1u);
}

TEST_F(GameObjects, FindByNameTakesTheHigherSlotAndComparesExactly)
{
    Objects.Create("Tank");
    GameObject* second = Objects.Create("Tank");
    Objects.Create("TankPlayer");
    // Both "Tank" objects match, in slots 0 and 1, and the higher slot wins. "TankPlayer" in slot
    // 2 does not match, so a prefix is not enough in either direction.
    EXPECT_EQ(FindGameObject("Tank"), second);
    EXPECT_EQ(FindGameObject("Tan"), nullptr);
    EXPECT_EQ(FindGameObject(static_cast<const char*>(nullptr)), nullptr);
    const GameObjectHandle h = FindGameObjectHandle("Tank");
    EXPECT_EQ(h.Get(), second);
    EXPECT_EQ(FindGameObjectHandle("Nobody"), GameObjectHandle());
}

TEST_F(GameObjects, CreateGameObjectTakesEitherArgumentOrder)
{
    const GameObjectHandle a = CreateGameObject(Vec3(1, 2, 3), "A");
    const GameObjectHandle b = CreateGameObject("B", Vec3(4, 5, 6));
    // Stops the test here on failure, since the lines below dereference both handles.
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    EXPECT_EQ(a.Get()->GetName(), "A");
    EXPECT_EQ(a.Get()->GetTransform()->Position, Vec3(1, 2, 3));
    EXPECT_EQ(b.Get()->GetTransform()->Position, Vec3(4, 5, 6));
    EXPECT_TRUE(b.Get()->GetTransform()->Dirty);
}

TEST_F(GameObjects, UnloadDiscardsEveryRecordAndHandlesFromTheOldSceneStayDead)
{
    GameObject* a = Objects.Create("A");
    const GameObjectHandle old(a);
    const CompHandle<Transform> oldTransform(a->GetTransform());
    int unloads = 0;
    Objects.SetCallback(int(SceneCallbackKind::Unload), "count", [&unloads] { ++unloads; });
    // Unloading drops the object records; transforms and game components live in tables of their
    // own, which are cleared here separately.
    Objects.UnloadScene();
    Transforms.Clear();
    Custom.Clear();
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(Objects.Count(), 0);

    // Indices and generations start again, yet the old handles do not name the new objects.
    GameObject* fresh = Objects.Create("A");
    EXPECT_EQ(fresh->Index, old.Index);
    EXPECT_EQ(fresh->Generation, old.Generation);
    EXPECT_EQ(fresh->GetTransform()->Index, oldTransform.Index);
    EXPECT_EQ(fresh->GetTransform()->Generation, oldTransform.Generation);
    // Index and generation of the old handle equal those of the new object, as checked above, so
    // the pair alone cannot decide this. A handle has to depend on something more that changes
    // with an unload.
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(oldTransform.Get(), nullptr);
    EXPECT_EQ(GameObjectHandle(fresh).Get(), fresh);

    Objects.UnloadScene();
    EXPECT_EQ(unloads, 2) << "Unload callbacks stay until removed";
}

// Scene callbacks: which run when, and where removals take effect.
TEST_F(GameObjects, FrameStartCallbacksRunOnceAtTheNextFrameStart)
{
    std::vector<std::string> ran;
    Objects.SetCallback(int(SceneCallbackKind::FrameStart), "once", [&ran] { ran.push_back("once"); });
    Objects.BeginFrame();
    Objects.EndFrame();
    // The callback left the list when it ran, so this second frame start finds nothing to call.
    Objects.BeginFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"once"}));
    EXPECT_FALSE(Objects.HasCallback(int(SceneCallbackKind::FrameStart), "once"));
}

TEST_F(GameObjects, AFrameStartCallbackSetWhileFrameStartRunsWaitsForTheNextFrame)
{
    std::vector<std::string> ran;
    // The callbacks due in this frame have to be set apart before they run. Otherwise the two set
    // here would run in the same frame, and "first", which sets itself anew, could be lost or
    // repeat.
    Objects.SetCallback(int(SceneCallbackKind::FrameStart), "first", [this, &ran] {
        ran.push_back("first");
        Objects.SetCallback(int(SceneCallbackKind::FrameStart), "second", [&ran] { ran.push_back("second"); });
        Objects.SetCallback(int(SceneCallbackKind::FrameStart), "first", [&ran] { ran.push_back("first again"); });
    });
    Objects.BeginFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    Objects.EndFrame();
    Objects.BeginFrame();
    // "second" was set before the new "first" but runs after it, so callbacks do not run in the
    // order of setting; the result agrees with the order of their names.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first again", "second"}));
    Objects.BeginFrame();
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(GameObjects, AFrameEndCallbackRunsUntilRemovedIncludingTheFrameOfItsRemoval)
{
    int runs = 0;
    Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "tick", [&runs] { ++runs; });
    Objects.EndFrame();
    Objects.EndFrame();
    EXPECT_EQ(runs, 2);
    // Removal from outside only marks the callback. The next EndFrame still runs it, taking runs
    // from 2 to 3, and then drops it, so the frame after that leaves the count at 3.
    RemoveSceneCallback(SceneCallbackKind::FrameEnd, "tick");
    EXPECT_TRUE(Objects.HasCallback(int(SceneCallbackKind::FrameEnd), "tick")) << "removal waits";
    Objects.EndFrame();
    EXPECT_EQ(runs, 3);
    Objects.EndFrame();
    EXPECT_EQ(runs, 3);
}

TEST_F(GameObjects, ACallbackMayRemoveOrReplaceItselfWhileItRuns)
{
    int runs = 0;
    Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "self", [this, &runs] {
        ++runs;
        // Removing from inside takes effect at the end of the same EndFrame, so the second
        // EndFrame below no longer calls it and runs stays at 1.
        Objects.RemoveCallback(int(SceneCallbackKind::FrameEnd), "self");
    });
    std::string replaced;
    Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "swap", [this, &replaced] {
        const std::string captured = "kept alive while it runs";
        // Storing a new function under the name would normally destroy the one now running. The
        // next line still reads its captured reference, so the manager must keep the old function
        // alive until it returns.
        Objects.SetCallback(int(SceneCallbackKind::FrameEnd), "swap", [] {});
        replaced = captured;
    });
    Objects.EndFrame();
    Objects.EndFrame();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(replaced, "kept alive while it runs");
}

TEST_F(GameObjects, LoadedCallbacksRunOnceAfterTheSceneFileAndTheRequestClears)
{
    int loaded = 0;
    Objects.SetCallback(int(SceneCallbackKind::Loaded), "l", [&loaded] { ++loaded; });
    Objects.LoadRequestedScene();
    EXPECT_EQ(loaded, 0) << "nothing happens without a request";

    Objects.ScenePath = "Assets\\Scenes\\NoSuchScene.scn";
    Objects.LoadRequest = true;
    // The message for a missing file goes to standard output and is part of what is checked.
    testing::internal::CaptureStdout();
    Objects.LoadRequestedScene();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot load Assets\\Scenes\\NoSuchScene.scn\n");
    EXPECT_EQ(loaded, 1) << "Loaded callbacks run even when the file cannot be read";
    EXPECT_FALSE(Objects.LoadRequest);
    // A second request shows that Loaded callbacks run once: the count stays at 1. The output is
    // captured again only to keep the message out of the test log.
    Objects.LoadRequest = true;
    testing::internal::CaptureStdout();
    Objects.LoadRequestedScene();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, 1);
}

TEST_F(GameObjects, CallbackKindsOutsideZeroToThreeAndUnknownNamesAreIgnored)
{
    int runs = 0;
    // Kinds outside 0 to 3 must be dropped before they are used as an index; the phases run below
    // then find nothing to call.
    Objects.SetCallback(4, "x", [&runs] { ++runs; });
    Objects.SetCallback(-1, "x", [&runs] { ++runs; });
    Objects.RemoveCallback(7, "x");
    Objects.RemoveCallback(int(SceneCallbackKind::FrameEnd), "missing");
    Objects.BeginFrame();
    Objects.EndFrame();
    Objects.UnloadScene();
    EXPECT_EQ(runs, 0);
}

TEST_F(GameObjects, AddSceneCallbackReplacesByName)
{
    std::string last;
    AddSceneCallback([&last] { last = "first"; }, SceneCallbackKind::FrameEnd, "n");
    // Within one kind the name identifies a callback, so this takes the place of the first instead
    // of joining it.
    AddSceneCallback([&last] { last = "second"; }, SceneCallbackKind::FrameEnd, "n");
    Objects.EndFrame();
    EXPECT_EQ(last, "second");
}

// Game-component entries of an object.
TEST_F(GameObjects, AddComponentRefusesADuplicateOrAnUnregisteredClass)
{
    GameObject* o = MakeProbed("O");
    const std::vector<int32_t> before = o->Components;
    // The object already has a probe, the second class is not registered, and the transform is not
    // added by this route. A refusal leaves no trace: neither an entry on the object nor a
    // component in the table.
    EXPECT_EQ(o->AddComponent(ProbeComponent::ClassTypeId), nullptr);
    EXPECT_EQ(o->AddComponent(HashName("NoSuchClass")), nullptr);
    EXPECT_EQ(o->AddComponent(HashName("Transform")), nullptr);
    EXPECT_EQ(o->Components, before);
    EXPECT_EQ(Custom.Components.size(), 1u);
}

TEST_F(GameObjects, GetComponentFindsTheNewestOfATypeAndRemoveMovesTheLastIntoTheGap)
{
    GameObject* o = Objects.Create("O");
    // Create only makes the component; the loop below attaches it. This route allows two
    // components of one type, which AddComponent refuses.
    auto* first = static_cast<ProbeComponent*>(ProbeComponent::Create(o->Index));
    auto* other = static_cast<ProbeComponent*>(OtherProbeComponent::Create(o->Index));
    auto* third = static_cast<ProbeComponent*>(ProbeComponent::Create(o->Index));
    for (ProbeComponent* c : {first, other, third})
    {
        c->Log = &Log;
        o->AttachCustomComponent(c);
    }
    first->Tag = "first";
    other->Tag = "other";
    third->Tag = "third";
    // The search starts at the newest entry, so the third component hides the first one of the
    // same type.
    EXPECT_EQ(o->GetComponent(ProbeComponent::ClassTypeId), third);
    EXPECT_EQ(o->Get<OtherProbeComponent>(), other);
    EXPECT_TRUE(o->HasComponent(OtherProbeComponent::ClassTypeId));

    // Entries 11, 12 and 13 hold first, other and third. Removing other moves third from entry 13
    // into entry 12, leaving 13 entries in all.
    o->RemoveComponent(OtherProbeComponent::ClassTypeId);
    EXPECT_EQ(Log, (std::vector<std::string>{"destroy:other"}));
    EXPECT_EQ(o->Get<OtherProbeComponent>(), nullptr);
    EXPECT_FALSE(o->HasComponent(OtherProbeComponent::ClassTypeId));
    // The component table keeps a hole at index 1 instead of closing up, since the objects'
    // entries refer to components by index.
    EXPECT_EQ(Custom.GetAt(1), nullptr);
    ASSERT_EQ(o->Components.size(), 13u);
    EXPECT_EQ(o->Components[11], first->Index);
    EXPECT_EQ(o->Components[12], third->Index);

    // The newest first, then the older one; removing the first entry moves the last into it.
    o->RemoveComponent(ProbeComponent::ClassTypeId);
    EXPECT_EQ(o->GetComponent(ProbeComponent::ClassTypeId), first);
    o->RemoveComponent(HashName("NoSuchClass"));
    EXPECT_EQ(o->Components.size(), 12u);
}

TEST_F(GameObjects, AttachFillsTheHighestFreeEntryFirst)
{
    GameObject* o = Objects.Create("O");
    // Makes two free entries, 11 and 12. The search for a free one runs from the end, so 12 is
    // filled first and the list does not grow.
    o->Components.push_back(-1);
    o->Components.push_back(-1);
    auto* c = static_cast<CustomComponent*>(ProbeComponent::Create(o->Index));
    o->AttachCustomComponent(c);
    EXPECT_EQ(o->Components[12], c->Index);
    EXPECT_EQ(o->Components[11], -1);
    o->AttachCustomComponent(nullptr);
    EXPECT_EQ(o->Components.size(), 13u);
}

TEST_F(GameObjects, SendCollisionReachesOnlyStartedActiveComponents)
{
    GameObject* o = Objects.Create("O");
    std::vector<ProbeComponent*> probes;
    for (const char* tag : {"a", "b", "c"})
    {
        auto* p = static_cast<ProbeComponent*>(ProbeComponent::Create(o->Index));
        p->Log = &Log;
        p->Tag = tag;
        // Set by hand, because no frame runs here that would start the components.
        p->Started = 1;
        o->AttachCustomComponent(p);
        probes.push_back(p);
    }
    probes[1]->Started = 0;  // not yet started
    // The log shows the codes at work: 0 is enter, 2 is stay and 1 is exit. Each goes to the
    // newest component first, so c comes before a, and b stays silent because it has not started.
    // Once a is inactive, only c hears the exit.
    o->SendCollision(0, nullptr);
    o->SendCollision(2, nullptr);
    probes[0]->SetActive(false);
    o->SendCollision(1, nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"enter:c", "enter:a", "stay:c", "stay:a", "exit:c"}));
}

TEST_F(GameObjects, SetActiveVariantsReachTheRightObjects)
{
    GameObject* root = MakeProbed("Root");
    GameObject* child = MakeProbed("Child", root);
    GameObject* grandchild = MakeProbed("Grand", child);
    // True only if transform and probe are both active, so a call that reached just one of them
    // would show.
    auto active = [](GameObject* o) {
        return o->GetTransform()->IsActive() && o->GetComponent(ProbeComponent::ClassTypeId)->IsActive();
    };
    // Reaches direct children only: the grandchild stays active until SetDescendantsActive goes
    // further down. Neither call changes the root itself.
    root->SetChildrenActive(false);
    EXPECT_TRUE(active(root));
    EXPECT_FALSE(active(child));
    EXPECT_TRUE(active(grandchild));

    root->SetDescendantsActive(false);
    EXPECT_TRUE(active(root));
    EXPECT_FALSE(active(grandchild));

    root->SetActive(false);
    EXPECT_FALSE(active(root));
    // SetActive changes this one object. The grandchild stays inactive although its parent is
    // active again.
    child->SetActive(true);
    EXPECT_TRUE(active(child));
    EXPECT_FALSE(active(grandchild));
}

TEST_F(GameObjects, ListComponentsPutsTheTransformFirstThenTheNewestGameComponent)
{
    GameObject* o = MakeProbed("O");
    Component* second = o->AddComponent(OtherProbeComponent::ClassTypeId);
    // Starts with a stale entry to show that the list is emptied first: three entries come out,
    // the transform and two components, not four.
    std::vector<Component*> list = {nullptr};
    o->ListComponents(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], o->GetTransform());
    EXPECT_EQ(list[1], second);
    EXPECT_EQ(list[2], o->GetComponent(ProbeComponent::ClassTypeId));
}

TEST_F(GameObjects, RootsAndTheObjectTreeFollowTheTransformHierarchy)
{
    GameObject* a = Objects.Create("A");
    GameObject* b = Objects.Create("B");
    GameObject* a1 = Objects.Create("A1");
    GameObject* a2 = Objects.Create("A2");
    GameObject* b1 = Objects.Create("B1");
    GameObject* b11 = Objects.Create("B11");
    // Parents are set both by object and by handle, and the two ways must build the same
    // hierarchy.
    a1->GetTransform()->SetParentObject(a);
    a2->GetTransform()->SetParentObject(a);
    b1->GetTransform()->SetParentHandle(GameObjectHandle(b));
    b11->GetTransform()->SetParentObject(b1);

    std::vector<GameObject*> roots;
    GetRootGameObjects(roots);
    EXPECT_EQ(roots, (std::vector<GameObject*>{a, b}));

    // B1 is only pending, yet the tree leaves it out along with its child B11, so four of the six
    // objects remain. Each parent is followed directly by its children, one level deeper.
    Objects.Destroy(b1->Index);
    std::vector<ObjectTreeEntry> tree;
    CollectObjectTree(tree);
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].Object, a);
    EXPECT_EQ(tree[0].Depth, 0);
    EXPECT_EQ(tree[1].Object, a1);
    EXPECT_EQ(tree[1].Depth, 1);
    EXPECT_EQ(tree[2].Object, a2);
    EXPECT_EQ(tree[3].Object, b);
    EXPECT_EQ(tree[3].Depth, 0);
}

TEST_F(GameObjects, RecordAddressesStayFixedPastTheFirstReserve)
{
    GameObject* first = Objects.Create("first");
    const GameObjectHandle handle(first);
    std::vector<GameObject*> all;
    // Goes far past the first reserve. Pointers such as first and those in all are kept across
    // later Create calls, so records must never move when the table grows.
    for (int i = 0; i < 9000; ++i)
        all.push_back(Objects.Create("o"));
    EXPECT_EQ(handle.Get(), first);
    EXPECT_EQ(first->GetName(), "first");
    EXPECT_EQ(first->GetTransform()->GetOwner(), first);
    EXPECT_EQ(all.back()->Index, 9000);
    // The first object has slot 0, so all[4] is the one in slot 5.
    EXPECT_EQ(&Objects.Objects[5], all[4]);
}

namespace
{
// Removes itself from its object when touched, then goes on using its own members.
class SelfRemovingOnContact : public ProbeComponent
{
public:
    // Hides the inherited id, so that the removal below looks for this class and not for a plain
    // probe.
    static constexpr uint32_t ClassTypeId = HashName(std::string_view("SelfRemovingOnContact"));
    void OnCollisionEnter(Collision3D*) override
    {
        // OnDestroy runs inside this call, but the memory has to last until the handler returns,
        // because the next lines still write and read members.
        GetOwner()->RemoveComponent(ClassTypeId);
        Tag = "still usable";
        Log->push_back("enter:" + Tag);
    }
};
}  // namespace

TEST_F(GameObjects, AComponentThatRemovesItselfOnContactStaysUsableUntilItsHandlerReturns)
{
    GameObject* o = Objects.Create("O");
    // Built by hand where the other tests use Create: it is added to the component table, given
    // its owner and type, and marked as started, since SendCollision passes over components that
    // are not.
    auto* c = new SelfRemovingOnContact();
    Custom.Add(c);
    c->OwnerIndex = o->Index;
    c->TypeId = SelfRemovingOnContact::ClassTypeId;
    c->Started = true;
    c->Log = &Log;
    o->AttachCustomComponent(c);
    o->SendCollision(0, nullptr);
    // The destroy line comes first and carries no tag, because the tag is set only after the
    // removal; the enter line then shows that the members could still be used.
    EXPECT_EQ(Log, (std::vector<std::string>{"destroy:", "enter:still usable"}));
    EXPECT_FALSE(o->HasComponent(SelfRemovingOnContact::ClassTypeId));
}
