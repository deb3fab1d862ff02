// The demo scene in the running engine: the moving box drives through the wall, and both
// objects' game components hear Enter, then Stay, then Exit with the other object's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/components/ComponentNames.h"
#include "engine/app/Engine.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "tests/support/EngineFixture.h"

namespace
{

inline constexpr char ContactRecorderName[] = "DemoContactRecorder";

// Test-only: records "<state> <other object>" for each contact report.
class ContactRecorder : public GameComponent<ContactRecorder, ContactRecorderName>
{
public:
    void OnCollisionEnter(Collision3D* other) override { Note("enter", other); }
    void OnCollisionStay(Collision3D* other) override { Note("stay", other); }
    void OnCollisionExit(Collision3D* other) override { Note("exit", other); }

    std::vector<std::string> Heard;

private:
    void Note(const char* state, Collision3D* other)
    {
        const GameObject* o = other ? other->GetOwner() : nullptr;
        Heard.push_back(std::string(state) + " " + (o ? o->Name : std::string("null")));
    }
};

class DemoCollision : public qwtest::EngineFixture
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\EngineDemo.scn";
        testing::internal::CaptureStdout();
        EngineFixture::SetUp();
        testing::internal::GetCapturedStdout();
    }

    ContactRecorder* Attach(const char* name)
    {
        GameObject* object = FindGameObject(name);
        if (!object)
            return nullptr;
        auto* recorder = static_cast<ContactRecorder*>(ContactRecorder::Create(object->Index));
        object->AttachCustomComponent(recorder);
        return recorder;
    }
};

// Enter once, then Stay at least once, then Exit once, all naming other, and nothing after.
void ExpectEnterStayExit(const std::vector<std::string>& heard, const std::string& other)
{
    ASSERT_GE(heard.size(), 3u) << other;
    EXPECT_EQ(heard.front(), "enter " + other);
    EXPECT_EQ(heard.back(), "exit " + other);
    for (size_t i = 1; i + 1 < heard.size(); ++i)
        EXPECT_EQ(heard[i], "stay " + other) << i;
}

}  // namespace

TEST_F(DemoCollision, MoverBoxDrivesThroughWallBoxWithEnterStayExitOnBothSides)
{
    ASSERT_EQ(GetSceneName(), "Assets\\Scenes\\EngineDemo.scn");
    engine->Collisions.SetLayerPair(3, 3);
    ContactRecorder* mover = Attach("MoverBox");
    ContactRecorder* wall = Attach("WallBox");
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(wall, nullptr);

    // At 2 units per second the box meets the wall after about 2.1 s and is through by 2.9 s.
    for (int i = 0; i < 600 && (mover->Heard.empty() || mover->Heard.back() != "exit WallBox"); ++i)
        RunFrame();
    RunFrame();
    RunFrame();
    ExpectEnterStayExit(mover->Heard, "WallBox");
    ExpectEnterStayExit(wall->Heard, "MoverBox");
    EXPECT_EQ(mover->Heard.size(), wall->Heard.size());
}
