/*
 * Init draws one of the leading scene names and hands it to SetLevelManagerScene. The limits in
 * SetPickCount serve both the scene field and Init, and keep the divisor of the draw between 1 and
 * 10.
 */
#include "game/levels/LevelPicker.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "engine/platform/system/Random.h"
#include "game/levels/LevelManagerLink.h"

#include <utility>

REGISTER_COMPONENT(LevelPicker);

void LevelPicker::SetPickCount(int32_t count)
{
    // The unsigned cast turns -1 into 4294967295, so one comparison catches negative and too large
    // counts: -1 and 12 both become 10.
    if (static_cast<uint32_t>(count) > static_cast<uint32_t>(SceneCount))
        count = SceneCount;
    PickCount = count == 0 ? 1 : count;
}

void LevelPicker::Init()
{
    GameObject* owner = GetOwner();
    // Leaves before the draw, so an object without a manager does not advance the random sequence.
    if (!FindLevelManager(owner))
        return;
    SetPickCount(PickCount); // the member may have been written directly
    const int32_t pick = platform::GameRand() % PickCount;
    SetLevelManagerScene(owner, "WinNextScene", LevelScenes[pick]);
}

namespace
{
// The getters and setters take the index as a template argument, which a run-time loop could not
// supply. The fold over the comma operator registers the fields from left to right, so the names
// must stand in the order of LevelScenes.
template <int... I> void AddSceneFields(std::integer_sequence<int, I...>)
{
    using namespace FieldText;
    using T = LevelPicker;
    static constexpr const char* names[] = {"LevelSceneOne",  "LevelSceneTwo", "LevelSceneThree", "LevelSceneFour",
                                            "LevelSceneFive", "LevelSceneSix", "LevelSceneSeven", "LevelSceneEight",
                                            "LevelSceneNine", "LevelSceneTen"};
    (T::AddField(MakeFieldDescriptor<T>(names[I], FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                        &T::GetLevelScene<I>, &T::SetLevelScene<I>)),
     ...);
}
} // namespace

void LevelPicker::BuildFields()
{
    using namespace FieldText;
    using T = LevelPicker;
    AddField(MakeFieldDescriptor<T>("PickCount", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetPickCount, &T::SetPickCount));
    // Expands to the indexes 0 to 9; a larger SceneCount needs as many more entries in names.
    AddSceneFields(std::make_integer_sequence<int, SceneCount>{});
}
