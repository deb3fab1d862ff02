/*
 * Tests the animation system on clips built in code, with fake renderers that record the palettes
 * handed to them. The plain tests cover the time arithmetic of an instance and the key lookup of a
 * clip; the fixture tests cover how the parts connect. A component refers to a clip node and, by
 * id, to an instance that holds time and play flags and may be shared. Update moves the instances
 * on and the components sample their nodes at that time. Deleting a clip, freeing an instance or
 * clearing the system must leave no component or renderer attached to what is gone.
 */
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/SystemTable.h"
#include "engine/core/objects/Transform.h"
#include "tests/engine/graphics/animation/AnimationTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using Instance = AnimationInstance;

// Always marks the instance as in use, so callers pass only the playing and looping flags.
Instance Timed(float duration, int32_t lastFrame, uint32_t flags)
{
    Instance i;
    i.Duration = duration;
    i.LastFrame = lastFrame;
    i.Flags = Instance::FlagInUse | flags;
    return i;
}

// Finds the field by name in the component's table. An unknown name returns an empty string, which
// looks the same as a field whose value is empty.
std::string Field(Animation3D* c, const char* name)
{
    std::stringstream stream;
    std::string out;
    for (int32_t f = 0; f < c->GetFieldCount(); ++f)
        if (std::string(c->GetFieldName(f)) == name)
            c->GetFieldText(f, out, stream);
    return out;
}

// Writes through the text path, so the component parses the value itself. An unknown name changes
// nothing and gives no error.
void SetField(Animation3D* c, const char* name, const std::string& text)
{
    std::stringstream stream;
    for (int32_t f = 0; f < c->GetFieldCount(); ++f)
        if (std::string(c->GetFieldName(f)) == name)
            c->SetFieldFromText(f, text, stream);
}

} // namespace

TEST(AnimationInstanceTest, AdvanceLoopsOrStopsAtTheEnd)
{
    struct Case
    {
        uint32_t Flags;
        float Time;
        int32_t Frame;
        bool Playing;
    } cases[] = {
        {Instance::FlagPlaying, 1.0f, 6, false},
        {Instance::FlagPlaying | Instance::FlagLooping, 0.2f, 1, true},
    };
    for (const Case& c : cases)
    {
        Instance i = Timed(1.0f, 6, c.Flags);
        // Two steps of 0.6 make 1.2 on a clip of one second. Without looping the time stops at 1.0
        // on frame 6 and the playing flag drops; with looping it goes on at 0.2, and 0.2 of 6
        // frames is 1.2, cut to frame 1.
        i.Advance(0.6f);
        i.Advance(0.6f);
        EXPECT_NEAR(i.Time, c.Time, 1e-5f);
        EXPECT_EQ(i.Frame, c.Frame);
        EXPECT_EQ((i.Flags & Instance::FlagPlaying) != 0, c.Playing);
    }
    // A looping time that lands exactly on the duration stays there; a big step wraps.
    Instance exact = Timed(1.0f, 6, Instance::FlagPlaying | Instance::FlagLooping);
    exact.Advance(2.0f);
    EXPECT_FLOAT_EQ(exact.Time, 1.0f);
    // From 1.0 this reaches 1001.25 and wraps to 0.25. Floats near 1000 are about 0.00006 apart,
    // hence the wider tolerance.
    exact.Advance(1000.25f);
    EXPECT_NEAR(exact.Time, 0.25f, 1e-3f);
    // Not playing, or no duration: nothing moves.
    Instance stopped = Timed(1.0f, 6, 0);
    stopped.Advance(0.5f);
    EXPECT_EQ(stopped.Time, 0.0f);
    // A zero duration leaves no range to wrap into, so the time must stay put even while playing.
    Instance empty = Timed(0.0f, 0, Instance::FlagPlaying);
    empty.Advance(0.5f);
    EXPECT_EQ(empty.Time, 0.0f);
}

TEST(AnimationInstanceTest, SetTimeAndSetFrameClampToTheClip)
{
    // Six frames over two seconds make three frames a second: frame 3 is at 1.0 s, and 0.5 s is
    // frame 1.5, cut to 1.
    Instance i = Timed(2.0f, 6, 0);
    i.SetFrame(3);
    EXPECT_FLOAT_EQ(i.Time, 1.0f);
    i.SetTime(-1.0f);
    EXPECT_EQ(i.Time, 0.0f);
    EXPECT_EQ(i.Frame, 0);
    i.SetTime(5.0f);
    EXPECT_FLOAT_EQ(i.Time, 2.0f);
    EXPECT_EQ(i.Frame, 6);
    i.SetTime(0.5f);
    EXPECT_EQ(i.Frame, 1);
    // A frame past the end is clamped first and the time follows from the clamped frame, so the
    // two stay in step.
    i.SetFrame(99);
    EXPECT_EQ(i.Frame, 6);
    EXPECT_FLOAT_EQ(i.Time, 2.0f);
}

TEST(AnimationClipTest, KeyLookupsByTimeAndFrame)
{
    AnimationClip clip;
    // With no keys both lookups answer -1, so callers must check before indexing.
    EXPECT_EQ(clip.FindKeyForTime(0.0f), -1);
    EXPECT_EQ(clip.FindKeysForFrame(3), std::make_pair(-1, -1));
    // These keys differ in time and all have frame 0; the node keys further down differ in frame
    // and all have time 0. Each lookup uses just one of the two.
    for (int k = 0; k < 3; ++k)
        clip.Keys.push_back(AnimationKey{float(k) / 30.0f, 0, {}, {}, {}});
    // The first key whose time is greater: key 1 shows at time 0, key 2 from 1/30 on.
    EXPECT_EQ(clip.FindKeyForTime(0.0f), 1);
    EXPECT_EQ(clip.FindKeyForTime(1.0f / 30.0f), 2);
    EXPECT_EQ(clip.FindKeyForTime(5.0f), 2);

    AnimationClip node;
    for (int32_t f : {5, 10, 20})
        node.Keys.push_back(AnimationKey{0.0f, f, {}, {}, {}});
    // The pair is the key at or before the frame and the one after it: 12 lies between the keys at
    // 10 and 20. Before the first key and from the last one on, both indices are the same, so
    // there is nothing to blend.
    EXPECT_EQ(node.FindKeysForFrame(0), std::make_pair(0, 0));
    EXPECT_EQ(node.FindKeysForFrame(5), std::make_pair(0, 1));
    EXPECT_EQ(node.FindKeysForFrame(12), std::make_pair(1, 2));
    EXPECT_EQ(node.FindKeysForFrame(20), std::make_pair(2, 2));
    EXPECT_EQ(node.FindKeysForFrame(40), std::make_pair(2, 2));
}

TEST(AnimationClipTest, SlerpOfEqualAndOppositeRotations)
{
    const Quaternion q = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, 0.7f);
    // The negated quaternion is the same rotation. Equal and opposite inputs are the cases where
    // the sine that slerp divides by can be zero, so they need care to give q back rather than
    // NaN.
    const Quaternion minus{-q.w, -q.x, -q.y, -q.z};
    for (const Quaternion& other : {q, minus})
    {
        const Quaternion r = QuaternionSlerp(q, other, 0.4f);
        EXPECT_NEAR(r.w, q.w, 1e-6f);
        EXPECT_NEAR(r.x, q.x, 1e-6f);
        EXPECT_NEAR(r.y, q.y, 1e-6f);
        EXPECT_NEAR(r.z, q.z, 1e-6f);
    }
}

TEST_F(AnimationFixture, ClipLibraryReusesFreedSlotsAndForgetsDeletedNodes)
{
    AnimationClip* a = NodeClip("a.fbx", 10, 11, {{0, 0.0f}});
    NodeClip("b.fbx", 10, 11, {{0, 0.0f}});
    EXPECT_EQ(Animations.NewestClip, 1);
    // A child carries the slot of its root clip, here slot 0.
    EXPECT_EQ(a->Children[0]->Index, 0);
    Animations.SelectClip("b.fbx");
    EXPECT_EQ(Animations.CurrentClip, 1);
    Animations.SelectClip("none");
    // An unknown name clears the selection instead of keeping the last one.
    EXPECT_EQ(Animations.CurrentClip, -1);

    Animation3D* c = Animated("User");
    c->BindClip(a->Children[0].get());
    EXPECT_EQ(c->GetAnimationName(), "a.fbxChild");
    // The clip and its nodes are gone after this call, so a must not be used any more.
    EXPECT_TRUE(Animations.DeleteClip("a.fbx"));
    EXPECT_FALSE(Animations.DeleteClip("a.fbx"));
    // A component bound into a deleted clip no longer reaches it, even once the slot is reused.
    AnimationClip* c2 = NodeClip("c.fbx", 10, 11, {{0, 0.0f}});
    EXPECT_EQ(c2->Index, 0);
    // The new clip sits in the slot the component was bound to, so going by the slot alone would
    // lead it into a stranger's clip.
    EXPECT_EQ(c->GetClipNode(), nullptr);
    EXPECT_EQ(c->GetAnimationName(), "");
    // A component without a clip has to get through an update.
    Animations.Update(0.1f);
}

TEST_F(AnimationFixture, ComponentsWithTheSameIdShareOneInstance)
{
    Animation3D* a = Animated("A");
    Animation3D* b = Animated("B");
    // Factory defaults through the field table, in the table's order.
    const char* names[] = {"Active",  "AnimationName", "InstanceId",    "Looping",
                           "Playing", "AnimationTime", "AnimationFrame"};
    ASSERT_EQ(a->GetFieldCount(), 7);
    for (int32_t f = 0; f < 7; ++f)
        EXPECT_STREQ(a->GetFieldName(f), names[f]);
    EXPECT_EQ(Field(a, "InstanceId"), "-1");
    EXPECT_EQ(Field(a, "AnimationName"), "");
    EXPECT_EQ(Field(a, "Looping"), "0");
    EXPECT_EQ(Field(a, "Playing"), "0");
    EXPECT_EQ(Field(a, "AnimationTime"), "-1");
    EXPECT_EQ(Field(a, "AnimationFrame"), "-1");

    SetField(a, "InstanceId", "4");
    SetField(b, "InstanceId", "4");
    // Naming id 4 grows the table to five slots. Only the named one is in use, which is why slot 3
    // still gives null.
    EXPECT_EQ(Animations.InstanceCount(), 5);
    ASSERT_NE(Animations.GetInstance(4), nullptr);
    EXPECT_EQ(Animations.GetInstance(4)->Users.size(), 2u);
    EXPECT_EQ(Animations.GetInstance(3), nullptr);

    // Seven frames at 3 per second run from frame 0 to 6, and 6 / 3 is 2 seconds.
    AnimationClip* clip = NodeClip("m.fbx", 3, 7, {{0, 0.0f}, {6, 6.0f}}); // Duration 2
    a->BindClip(clip->Children[0].get());
    b->BindClip(clip->Children[0].get());
    a->SetPlaying(true);
    // Started through a and seen through b, because the flag is kept in the instance both follow.
    EXPECT_TRUE(b->IsPlaying());
    // The 5 seconds are clamped to the clip's 2, and the result is read back through the other
    // component.
    SetField(b, "AnimationTime", "5.0");
    EXPECT_FLOAT_EQ(a->GetTime(), 2.0f);
    EXPECT_EQ(a->GetFrame(), 6);

    a->SetAnimationInstance(-1);
    // The instance lives on while one user is left.
    EXPECT_TRUE(b->IsPlaying());
    b->SetAnimationInstance(-1); // the last user: the instance is freed
    EXPECT_EQ(Animations.GetInstance(4), nullptr);
    EXPECT_FALSE(b->IsPlaying());
    // Without an instance the time reads as -1, the same value the factory default shows.
    EXPECT_EQ(b->GetTime(), -1.0f);
}

TEST_F(AnimationFixture, InstanceIdsOutOfRangeAreRefused)
{
    Animation3D* c = Animated("Huge");
    testing::internal::CaptureStdout();
    // The table grows to reach the id it is given, so an unbounded id would ask for two billion
    // slots. The component must stay without an instance.
    c->SetAnimationInstance(2000000000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("InstanceId 2000000000 refused"), std::string::npos) << out;
    EXPECT_EQ(c->GetInstanceId(), -1);
    EXPECT_EQ(Animations.InstanceCount(), 0);
    // A negative id other than -1 also means no instance and is stored as -1.
    c->SetAnimationInstance(-7);
    EXPECT_EQ(c->GetInstanceId(), -1);
    EXPECT_EQ(Animations.InstanceCount(), 0);
    // The limit itself is still allowed, so the table ends up one larger than the largest id.
    c->SetAnimationInstance(Animation3DSystem::MaxInstanceId);
    EXPECT_EQ(Animations.InstanceCount(), Animation3DSystem::MaxInstanceId + 1);
}

TEST_F(AnimationFixture, FreedInstancesAreHandedOutOnce)
{
    Animation3D* a = Animated("A");
    Animation3D* b = Animated("B");
    const int32_t index = Animations.AllocInstance();
    a->SetAnimationInstance(index);
    b->SetAnimationInstance(index);
    // Freeing detaches every user; the index goes on the free stack once.
    EXPECT_TRUE(Animations.FreeInstance(index));
    EXPECT_EQ(a->GetInstanceId(), -1);
    EXPECT_EQ(b->GetInstanceId(), -1);
    // The second call must be refused: with the index on the free stack twice, the two allocations
    // below would return the same instance to two owners.
    EXPECT_FALSE(Animations.FreeInstance(index));
    const int32_t first = Animations.AllocInstance();
    const int32_t second = Animations.AllocInstance();
    EXPECT_EQ(first, index);
    EXPECT_NE(second, first);

    // An id that names a freed instance takes it off the free stack.
    Animations.FreeInstance(second);
    a->SetAnimationInstance(second);
    // The component follows this instance again, so handing it out here would make two unrelated
    // owners share one.
    EXPECT_NE(Animations.AllocInstance(), second);
}

TEST_F(AnimationFixture, PrefabInstantiationsGetInstancesOfTheirOwn)
{
    namespace fs = std::filesystem;
    // Written below Assets/Prefabs in a folder of its own, so that it can be removed without
    // touching other prefabs.
    const fs::path folder = fs::path("Assets/Prefabs") / "animtest";
    fs::create_directories(folder);
    std::ostringstream pf;
    // The file names instance 0 for its Animation3D. Taken literally, every copy of the prefab
    // would share one time and one play state.
    pf << "GO\n0 Prop\n0 0 0\n1 1 1\n1 0 0 0\nCOM\n"
       << HashName("Animation3D") << " 1 Animation3D\n"
       << HashName("InstanceId") << " 0\n";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the prefab is read.
    std::ofstream(folder / "Prop.pf", std::ios::binary) << pf.str();
    PrefabCache::Release();
    GameObject* first = PrefabCache::Instantiate("animtest\\Prop");
    GameObject* second = PrefabCache::Instantiate("animtest\\Prop");
    PrefabCache::Release();
    // Cleaned up before the assertions, because a failing ASSERT leaves the test at once and the
    // folder would stay behind.
    fs::remove_all(folder);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Animation3D* a = first->GetAnimation3D<Animation3D>();
    Animation3D* b = second->GetAnimation3D<Animation3D>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GE(a->GetInstanceId(), 0);
    EXPECT_GE(b->GetInstanceId(), 0);
    EXPECT_NE(a->GetInstanceId(), b->GetInstanceId());
    EXPECT_FALSE(Animations.PrefabMode);
}

TEST_F(AnimationFixture, TransformSamplerInterpolatesKeysAndStopsWhilePaused)
{
    Animation3D* c = Animated("Mover");
    c->SetAnimationInstance(0);
    AnimationClip* clip = NodeClip("move.fbx", 10, 11, {{0, 0.0f}, {10, 10.0f}}); // one second
    AnimationClip* node = clip->Children[0].get();
    // The second key turns by one radian, so rotation is blended along with position.
    node->Keys[1].Transform.Rotation = QuaternionFromAxisAngle({0, 1, 0}, 1.0f);
    c->BindClip(node);
    c->SetPlaying(true);
    Transform* t = c->GetOwner()->GetTransform();
    EXPECT_EQ(t->Position.x, 0.0f);
    // 0.55 s at ten frames a second is frame 5.5. The whole frame 5 only picks the keys; the blend
    // uses the exact time, otherwise x would come out as 5.0.
    Animations.Update(0.55f);
    // Frame 5 lies between the keys at 0 and 10: t = 0.55 of the way.
    EXPECT_NEAR(t->Position.x, 5.5f, 1e-4f);
    const Quaternion expected = QuaternionSlerp(Quaternion(), node->Keys[1].Transform.Rotation, 0.55f);
    EXPECT_NEAR(t->Rotation.y, expected.y, 1e-5f);
    // Sampling writes the position and rotation straight into the transform, so it has to mark it
    // as changed too.
    EXPECT_TRUE(t->Dirty);

    Animations.Paused = true;
    Animations.Update(0.2f);
    EXPECT_NEAR(t->Position.x, 5.5f, 1e-4f);
    Animations.Paused = false;
    Animations.Update(1.0f); // past the end: the last key, and the instance stops
    EXPECT_NEAR(t->Position.x, 10.0f, 1e-4f);
    EXPECT_FALSE(c->IsPlaying());

    // A node without keys leaves the transform alone.
    AnimationClip* bare = NodeClip("bare.fbx", 10, 11, {});
    c->BindClip(bare->Children[0].get());
    // A value neither key holds, so any write by the sampler would show.
    t->Position = {3, 3, 3};
    Animations.Update(0.1f);
    EXPECT_EQ(t->Position.x, 3.0f);
}

TEST_F(AnimationFixture, SkinnedBindingHandsIdentityPalettesToTheRenderer)
{
    AnimationClip* clip = SkinnedClip("Body", 3, 3);
    Animation3D* c = Animated("Skinned", true);
    // The fake renderers' data is looked up by owner index, and this copy is still usable once the
    // component has been removed.
    const int32_t owner = c->OwnerIndex;
    c->BindClip(clip);
    const FakeRenderData& data = FakeRenderers::Data()[owner];
    ASSERT_EQ(data.BoneCount, 3);
    ASSERT_EQ(data.Vertices, c->GetVertexPalette());
    // With no instance to give a time, the palettes start as identity, which leaves the vertices
    // where the model has them.
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(data.Vertices[b], Matrix4Identity());
    // Bound while following an instance, the first pose shows at once: at time 0 the second key.
    c->SetAnimationInstance(1);
    c->BindClip(clip);
    // The values in the first matrix cell tell the keys apart: 2 marks the second key and 3 the
    // third.
    EXPECT_EQ(c->GetVertexPalette()[2].At(0, 0), 2.0f);
    c->SetPlaying(true);
    // A step of zero samples again without moving the time, so the same key must show.
    Animations.Update(0.0f);
    EXPECT_EQ(c->GetVertexPalette()[2].At(0, 0), 2.0f);
    // One key interval of 1/30 s plus a little, so that rounding cannot leave the time just short
    // of the next key.
    Animations.Update(1.0f / 30.0f + 1e-4f);
    EXPECT_EQ(c->GetVertexPalette()[0].At(0, 0), 3.0f);

    // Rebinding frees the palettes: the renderer gets the new ones, never the freed ones.
    c->BindClip(clip);
    EXPECT_EQ(FakeRenderers::Data()[owner].Vertices, c->GetVertexPalette());
    // Removal and scene clearing both take the palettes back from the renderer.
    SystemTable::RemoveComponent(ToInt(SystemIndex::Animation3D), c->Index);
    EXPECT_EQ(FakeRenderers::Data()[owner].Vertices, nullptr);
    EXPECT_EQ(FakeRenderers::Data()[owner].BoneCount, 0);
    // The removed component was the last user of instance 1, so the instance is freed with it.
    EXPECT_EQ(Animations.GetInstance(1), nullptr);

    Animation3D* again = Animated("Again", true);
    again->BindClip(clip);
    ASSERT_NE(FakeRenderers::Data()[again->OwnerIndex].Vertices, nullptr);
    Animations.Clear();
    EXPECT_EQ(FakeRenderers::Data()[again->OwnerIndex].Vertices, nullptr);
}

TEST_F(AnimationFixture, SkinnedNodeWithoutRendererSamplesNothing)
{
    AnimationClip* clip = SkinnedClip("Body", 2, 3);
    Animation3D* c = Animated("NoRenderer");
    c->SetAnimationInstance(0);
    c->BindClip(clip);
    c->SetPlaying(true);
    EXPECT_EQ(c->GetVertexPalette(), nullptr);
    // The kind of sampler follows from the clip alone, although there is no renderer and so no
    // palette to fill. The update below has to cope with that null palette.
    EXPECT_EQ(c->Sampler, Animation3D::SamplerKind::Palette);
    Animations.Update(0.05f);
    EXPECT_EQ(c->GetVertexPalette(), nullptr);
}

TEST_F(AnimationFixture, AnimationNameFindsClipsOrNodesOfTheRenderersModel)
{
    AnimationClip* root = NodeClip("Mill.fbx", 10, 11, {{0, 0.0f}});
    AnimationClip* first = root->Children[0].get();
    // Deep lies below the first child, while Second is that child's sibling; the searches below
    // depend on this difference.
    first->AddChild()->Name = "Deep";
    root->AddChild()->Name = "Second";
    Animation3D* c = Animated("Named");
    // The name is looked up in the clip of the model that the owner's renderer shows, so the fake
    // renderer has to report one.
    FakeRenderers::Models()[c->OwnerIndex] = "Mill.fbx";
    c->SetAnimationName("Mill.fbx");
    EXPECT_EQ(c->GetAnimationName(), "Mill.fbx");
    c->SetAnimationName("Deep");
    EXPECT_EQ(c->GetAnimationName(), "Deep");
    // Only the first child's subtree is searched.
    c->SetAnimationName("Second");
    EXPECT_EQ(c->GetAnimationName(), "Deep");
    c->SetAnimationName("Nothing");
    // A name that is not found leaves the earlier binding in place instead of clearing it.
    EXPECT_EQ(c->GetAnimationName(), "Deep");
}
