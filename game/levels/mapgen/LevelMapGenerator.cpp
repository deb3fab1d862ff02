/*
 * Turns a level event into a laid-out map in one call chain. Init picks the event to listen to,
 * OnGenerationEvent filters what arrives and runs Generate, and Generate hands the child tiles to
 * the path walk and the finished walk to Place. Objects are created only in Place, after the walk
 * has reported success, so a failed attempt leaves no partial map behind. The pending counter
 * links the handler to the completion events it queues itself. Random numbers come from the shared
 * platform generator, which Generate reseeds from the clock.
 */
#include "game/levels/mapgen/LevelMapGenerator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/Random.h"
#include "game/levels/mapgen/ArenaTile.h"

#include <cstdio>
#include <ctime>

REGISTER_COMPONENT(LevelMapGenerator);

namespace
{
// Min + GameRand() mod (Max - Min), only when 0 <= Min < Max; -1 otherwise, with no draw.
int32_t DrawCount(int32_t min, int32_t max)
{
    // An equal pair is refused as well, since it would take a remainder by 0; a fixed count of 5
    // is therefore written as Min 5, Max 6.
    if (min < 0 || min >= max)
        return -1;
    // Max itself is never drawn: with Min 3 and Max 6, a draw of 7 gives 3 + 7 % 3 = 4, and 5 is
    // the highest result. The unsigned casts keep the remainder from being negative.
    return min + static_cast<int32_t>(static_cast<uint32_t>(platform::GameRand()) % static_cast<uint32_t>(max - min));
}
} // namespace

void LevelMapGenerator::Init()
{
    Subscription.Reset(MakeCallbackCell<LevelMapGenerator>(this, &LevelMapGenerator::OnGenerationEvent));
    // The event type is chosen once, from the name as it is now. Changing the name between empty
    // and set later does not renew the subscription.
    if (GenerationEventName.empty())
        Subscription.Subscribe(LevelEventType::KeyOf(LEVEL_BEGIN));
    else
        Subscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    // With ClearOnComplete the object goes after its first accepted trigger, so the message about
    // repeated triggers is left out.
    if (!GenerationEventName.empty() && GenerationEventName == GeneratedMapEventName && !ClearOnComplete)
        std::printf("LevelMapGenerator: \"%s\" both starts and announces a map; its own announcement starts none\n",
                    GenerationEventName.c_str());
}

void LevelMapGenerator::OnGenerationEvent(const EventType& event)
{
    // An empty name means the subscription is to LEVEL_BEGIN, where there is no name to compare
    // and each event is accepted.
    if (!GenerationEventName.empty())
    {
        const std::string* name = LevelEventName(event);
        if (!name || *name != GenerationEventName)
            return;
        // Events are counted here, not identified. If a second outside trigger arrives before the
        // first completion event, it is the one passed over and the completion event then builds
        // the second map, so two triggers still make two maps.
        if (GenerationEventName == GeneratedMapEventName && OwnEventsPending > 0)
        {
            --OwnEventsPending;
            return;
        }
    }
    Generate();
    GameObject* owner = GetOwner();
    // This does not look at Generate's result, so the object is also removed after a failed
    // attempt. Members are still used below, so Destroy must leave this component alive until the
    // handler returns.
    if (ClearOnComplete && owner && !owner->DestroyPending)
        owner->Destroy();
    // The condition mirrors the one that passes events over above; if the two differed, the
    // counter would swallow outside triggers or let its own events build maps.
    if (GeneratedMapEventName == GenerationEventName && !GenerationEventName.empty())
        ++OwnEventsPending;
    QueueLevelEvent(LEVEL_EVENT_END, GeneratedMapEventName);
}

void LevelMapGenerator::CollectTiles(ArenaTileLists& lists, const Transform* own) const
{
    if (!own)
        return;
    TransformSystem* transforms = TransformSystem::Instance();
    if (!transforms)
        return;
    for (int32_t childIndex : own->Children)
    {
        // Children are held as indices into the transform system, so each one is resolved and
        // checked; a child without an ArenaTile is simply not a tile.
        Transform* child = transforms->GetAt(childIndex);
        GameObject* object = child ? child->GetOwner() : nullptr;
        const ArenaTile* tile = object ? object->Get<ArenaTile>() : nullptr;
        if (!tile)
            continue;
        const ArenaTileFlags& f = tile->Flags;
        // The object's name is kept because Place later instantiates the prefab by it. Entry
        // points are shifted down by one: 1 becomes 0, and 0 becomes -1.
        lists.Add({object->Name, f.GetTileSize()}, static_cast<int32_t>(f.GetTileType()),
                  static_cast<int32_t>(f.GetEntryPointOne()) - 1, static_cast<int32_t>(f.GetEntryPointTwo()) - 1);
    }
}

bool LevelMapGenerator::Generate()
{
    GameObject* owner = GetOwner();
    ArenaTileLists lists;
    CollectTiles(lists, owner ? owner->GetTransform() : nullptr);
    StartOption options[4];
    EvaluateStartOptions(lists, options);
    StartOption usable[4];
    uint32_t usableCount = 0;
    // Usable options are packed to the front so that one draw below usableCount picks among them
    // with no retries.
    for (const StartOption& o : options)
        if (o.Usable)
            usable[usableCount++] = o;
    // This must precede the pick below, whose remainder would otherwise be by 0.
    if (usableCount == 0)
        return false;

    ArenaWalkInput input;
    input.ArenaCount = DrawCount(ArenaCountMin, ArenaCountMax);
    input.GridCount = DrawCount(GridCountMin, GridCountMax);
    // The reseed follows the two count draws, so they continue the earlier random sequence while
    // the start option is drawn from the clock's seed.
    platform::GameSRand(static_cast<unsigned int>(std::time(nullptr)));
    input.Option = usable[static_cast<uint32_t>(platform::GameRand()) % usableCount];
    input.IterationLimit = IterationLimit;
    input.ShopTileIndex = ShopTileIndex;
    const ArenaWalkResult walk = WalkArenaPath(lists, input);
    if (!walk.Complete)
    {
        std::printf("LevelMapGenerator: %s; no map this time\n", walk.Failure.c_str());
        return false;
    }
    // The placements refer to tiles by pointer, so Place runs while lists is still in scope.
    Place(walk);
    return true;
}

void LevelMapGenerator::Place(const ArenaWalkResult& walk)
{
    const GameObjectHandle root = CreateGameObject(LevelMapName, Vec3());
    for (const ArenaPlacement& p : walk.Placements)
    {
        GameObject* tile = PrefabCache::Instantiate(p.Tile->Name);
        Transform* t = tile ? tile->GetTransform() : nullptr;
        // A tile whose prefab gives no object or no transform leaves a gap in the map; the
        // remaining tiles are still placed.
        if (!t)
            continue;
        // Subtracting the minimum moves the lowest cell to 0: with MinX -2 and a tile size of 10,
        // a tile at X 1 lands at 30. Grid Y becomes world z, as the map lies flat.
        t->SetPosition(Vec3(static_cast<float>(p.X - walk.MinX) * GridTileSize, DefaultHeight,
                            static_cast<float>(p.Y - walk.MinY) * GridTileSize));
        t->Dirty = 1;
        t->SetParentHandle(root);
    }
}

// The setters of the four count bounds turn any negative value into -1, and DrawCount answers such
// a range with -1.
void LevelMapGenerator::BuildFields()
{
    using namespace FieldText;
    using T = LevelMapGenerator;
    AddField(MakeFieldDescriptor<T>("GenerationEventName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetGenerationEventName, &T::SetGenerationEventName));
    AddField(MakeFieldDescriptor<T>("GeneratedMapEventName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetGeneratedMapEventName, &T::SetGeneratedMapEventName));
    AddField(MakeFieldDescriptor<T>("LevelMapName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetLevelMapName, &T::SetLevelMapName));
    AddField(MakeFieldDescriptor<T>("ArenaCountMin", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetArenaCountMin, &T::SetArenaCountMin));
    AddField(MakeFieldDescriptor<T>("ArenaCountMax", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetArenaCountMax, &T::SetArenaCountMax));
    AddField(MakeFieldDescriptor<T>("GridCountMin", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetGridCountMin, &T::SetGridCountMin));
    AddField(MakeFieldDescriptor<T>("GridCountMax", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetGridCountMax, &T::SetGridCountMax));
    AddField(MakeFieldDescriptor<T>("IterationLimit", FieldKind::Plain, &UIntToText<T>, &UIntByValueFromText<T>,
                                    &T::GetIterationLimit, &T::SetIterationLimit));
    AddField(MakeFieldDescriptor<T>("ShopTileIndex", FieldKind::Plain, &UIntToText<T>, &UIntByValueFromText<T>,
                                    &T::GetShopTileIndex, &T::SetShopTileIndex));
    AddField(MakeFieldDescriptor<T>("GridTileSize", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetGridTileSize, &T::SetGridTileSize));
    AddField(MakeFieldDescriptor<T>("DefaultHeight", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetDefaultHeight, &T::SetDefaultHeight));
    AddField(MakeFieldDescriptor<T>("ClearOnComplete", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetClearOnComplete, &T::SetClearOnComplete));
}
