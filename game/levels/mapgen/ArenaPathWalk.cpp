/*
 * Lays a random chain of tiles on an integer grid and returns their placements, or the reason why
 * the chain could not be finished. ArenaTileLists::Add sorts the tiles by the sides they join,
 * EvaluateStartOptions tells which directions can start, and WalkArenaPath runs a Walk for one of
 * these options. Run goes through start, steps, completion and finish in that order; they share a
 * cursor, the running direction and the set of covered cells, and the first failure ends the walk.
 * Placements point into the caller's lists, so these must outlive the result and stay unchanged.
 */
#include "game/levels/mapgen/ArenaPathWalk.h"

#include "engine/platform/system/Random.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace
{
constexpr int32_t PX = 0, MX = 1, PY = 2, MY = 3;

uint32_t Draw()
{
    // The unsigned value keeps remainders such as Draw() % 3u from being negative.
    return static_cast<uint32_t>(platform::GameRand());
}

bool Coin()
{
    return (Draw() & 1u) != 0;
}

// Good for one Run only: it keeps references to both arguments and moves its result out at the
// end.
class Walk
{
public:
    Walk(const ArenaTileLists& lists, const ArenaWalkInput& input) : Lists(lists), In(input)
    {
        D = In.Option.Direction;
        L = TurnLeft(D);
        R = TurnRight(D);
        const int32_t back = Opposite(D);
        // Travel along D enters a tile through the side facing back. For D = 2 (+Y), L is 1 and R
        // is 0, so Straight is Piece[3][2], while a run to the left enters through R and uses
        // Piece[0][1].
        Straight = &Lists.Piece[back][D];
        CrossL = &Lists.Piece[R][L];
        CrossR = &Lists.Piece[L][R];
        BackL = &Lists.Piece[back][L];
        BackR = &Lists.Piece[back][R];
        TurnFromL = &Lists.Piece[R][D];
        TurnFromR = &Lists.Piece[L][D];
        ShopStraight = &Lists.Shop[back][D];
        ShopCross = &Lists.Shop[L][R];
        ShopBackL = &Lists.Shop[back][L];
        ShopBackR = &Lists.Shop[back][R];
        ShopTurnFromL = &Lists.Shop[R][D];
        ShopTurnFromR = &Lists.Shop[L][D];
        EndD = &Lists.End[D];
        EndL = &Lists.End[L];
        EndR = &Lists.End[R];
        // The turn flags come from lists the side run does not use, so a turn also needs its
        // corner out, pieces to run on and a way back or an end; without them the walk would
        // draw from an empty list.
        const bool runL = !CrossL->empty() && (!TurnFromL->empty() || !EndL->empty());
        const bool runR = !CrossR->empty() && (!TurnFromR->empty() || !EndR->empty());
        CanTurnLeft = In.Option.TurnLeft && !BackL->empty() && runL;
        CanTurnRight = In.Option.TurnRight && !BackR->empty() && runR;
        // A shop piece can be the corner itself, so only the corner list differs; the run after it
        // has the same needs.
        ShopCanTurnLeft = In.Option.TurnLeft && !ShopBackL->empty() && runL;
        ShopCanTurnRight = In.Option.TurnRight && !ShopBackR->empty() && runR;
    }

    ArenaWalkResult Run()
    {
        if (Start() && Steps() && Completion() && Finish())
        {
            Result.Complete = true;
            return std::move(Result);
        }
        // A new result leaves out the tiles already laid, so only the reason reaches the caller.
        ArenaWalkResult failed;
        failed.Failure = Failure;
        return failed;
    }

private:
    using List = ArenaTileLists::List;

    bool Fail(const char* why)
    {
        Failure = why;
        return false;
    }

    // Every draw from a list goes through here: an empty list fails the walk instead.
    const ArenaTileEntry* From(const List* list, const char* role)
    {
        if (list->empty())
        {
            Fail(role);
            return nullptr;
        }
        // A tile that is in the list twice is drawn twice as often. The pointer goes into the list
        // itself and ends up in the placement.
        return &(*list)[Draw() % list->size()];
    }

    // 0 for size 1 and 1 for size 3, so a Half other than 0 also marks a large tile.
    static int32_t HalfOf(const ArenaTileEntry* t) { return static_cast<int32_t>(t->Size >> 1); }

    void Move(int32_t d, int32_t cells)
    {
        switch (d)
        {
        case PX: X += cells; break;
        case MX: X -= cells; break;
        case PY: Y += cells; break;
        default: Y -= cells; break;
        }
    }

    // Appends T with its centre half + 1 cells on in d; refuses a tile that would cover a cell
    // of the chain already laid.
    bool Place(const ArenaTileEntry* t, int32_t d)
    {
        // The cursor is on the last cell of the tile before, so half + 1 makes the tiles touch:
        // from an edge at Y = 1, a size-3 tile is centred at Y = 3 and covers 2 to 4.
        Move(d, HalfOf(t) + 1);
        return Append(t);
    }

    bool Append(const ArenaTileEntry* t)
    {
        const int32_t half = HalfOf(t);
        // Cells entered before a clash are not taken out again, since the failure ends the whole
        // walk.
        for (int32_t cx = X - half; cx <= X + half; ++cx)
            for (int32_t cy = Y - half; cy <= Y + half; ++cy)
                if (!Cells.insert({cx, cy}).second)
                    return Fail("the chain would run over itself");
        Result.Placements.push_back({X, Y, t});
        Half = half;
        return true;
    }

    void Widen()
    {
        Result.MinX = std::min(Result.MinX, X - Half);
        Result.MinY = std::min(Result.MinY, Y - Half);
        Result.MaxX = std::max(Result.MaxX, X + Half);
        Result.MaxY = std::max(Result.MaxY, Y + Half);
    }

    // After a size-3 tile the cursor stands on its exit edge.
    void StepOffEdge()
    {
        // One cell is the half width of a size-3 tile. Dir must already be the way out, or the
        // tile after a corner would join the wrong side.
        if (Half != 0)
            Move(Dir, 1);
    }

    bool Start()
    {
        // The largest of the three wins, so a small IterationLimit does not cut off a larger arena
        // or cell count. A result of zero or less means no steps at all.
        StepCount = std::max({In.IterationLimit, In.ArenaCount, In.GridCount});
        StepCount = std::min(StepCount, MaxArenaWalkSteps);
        // The max keeps a negative count from turning into a huge size_t; the extra 8 leaves room
        // for the start tile and closing tiles.
        Result.Placements.reserve(static_cast<size_t>(std::max(StepCount, 0)) + 8);
        const ArenaTileEntry* t0 = From(&Lists.Start[D], "no start tile");
        if (!t0 || !Append(t0))
            return false;
        Result.MinX = Result.MinY = -Half;
        Result.MaxX = Result.MaxY = Half;
        // StepOffEdge would go along Dir, which is not set to D yet.
        if (Half != 0)
            Move(D, Half);
        // The start tile counts as the first arena, so a count of 5 leaves 4 steps. Zero and
        // negative counts pass through and never end the walk.
        ArenaLeft = In.ArenaCount > 0 ? In.ArenaCount - 1 : In.ArenaCount;
        const int32_t startCells = static_cast<int32_t>(t0->Size * t0->Size);
        // The start tile uses up cells too: 10 cells with a size-1 start leave 9, which a single
        // size-3 tile then fills.
        CellsLeft = In.GridCount >= 1 ? In.GridCount - startCells : In.GridCount;
        ShopCountdown = In.ShopTileIndex;
        Dir = D;
        Next = Straight;
        return true;
    }

    bool TurnTo(bool left)
    {
        const ArenaTileEntry* t = From(left ? BackL : BackR, "no corner out of the main direction");
        // The corner is entered while still running along D, so Dir may change only after it is
        // placed.
        if (!t || !Place(t, D))
            return false;
        Dir = left ? L : R;
        Next = left ? CrossL : CrossR;
        Last = t;
        return true;
    }

    bool OrdinaryStep()
    {
        // A turn needs a size-1 tile behind it and then comes up two times in three. The draw
        // stands last, so no random number is used where a turn is ruled out; moving it would
        // change the map that a given random sequence makes.
        const bool mayTurn = Half == 0 && (CanTurnLeft || CanTurnRight) && Draw() % 3u != 0;
        if (mayTurn && Dir == D)
        {
            bool left = CanTurnLeft;
            if (CanTurnLeft && CanTurnRight)
                left = Coin();
            return TurnTo(left);
        }
        if (mayTurn)
        {
            // Back to D only with the corner of the side the chain runs along; the other side's
            // corner would open away from the chain.
            const List* back = Dir == L ? TurnFromL : TurnFromR;
            if (!back->empty())
            {
                const ArenaTileEntry* t = From(back, "no corner back to the main direction");
                if (!t || !Place(t, Dir))
                    return false;
                Dir = D;
                Next = Straight;
                Last = t;
                return true;
            }
        }
        // Also reached when a turn back was drawn but has no corner: the side run then just goes
        // on.
        const ArenaTileEntry* t = From(Next, "no piece to go on with");
        if (!t || !Place(t, Dir))
            return false;
        Last = t;
        return true;
    }

    // False with Failure empty when the shop piece cannot be laid at this step.
    bool ShopStep(bool& laid)
    {
        // A true result with laid still false means that no shop list fits here; nothing was drawn
        // or placed, so the step can still be an ordinary one. A false result ends the walk.
        laid = false;
        const ArenaTileEntry* t = nullptr;
        int32_t newDir = Dir;
        const List* newNext = Next;
        // After a large tile the shop only continues the current direction, as ordinary turns also
        // wait for a small tile.
        if (Half != 0)
        {
            // A shop across the main direction would open away from a chain running along it.
            const List* shop = Dir == D ? ShopStraight : ShopCross;
            if (shop->empty())
                return true;
            t = From(shop, "");
        }
        else if (Dir == D)
        {
            int32_t turn = 0; // -1 left, 1 right
            const bool canL = ShopCanTurnLeft;
            const bool canR = ShopCanTurnRight;
            // With both sides open, the coins give 1/4 straight, 1/4 left and 1/2 right, because a
            // failed first coin still leaves a chance to go right. With one side open it is half
            // and half.
            if (!ShopStraight->empty())
            {
                if (canL && Coin())
                    turn = (canR && Coin()) ? 1 : -1;
                else if (canR && Coin())
                    turn = 1;
            }
            else if (canL)
                turn = (canR && Coin()) ? 1 : -1;
            else if (canR)
                turn = 1;
            else
                return true;
            if (turn == 0)
                t = From(ShopStraight, "");
            else
            {
                t = From(turn < 0 ? ShopBackL : ShopBackR, "");
                newDir = turn < 0 ? L : R;
                newNext = turn < 0 ? CrossL : CrossR;
            }
        }
        else
        {
            // ShopCross serves runs to either side, since Add files a shop tile under both orders
            // of its sides.
            const List* turnFrom = Dir == L ? ShopTurnFromL : ShopTurnFromR;
            bool back = false;
            if (!ShopCross->empty())
                back = !turnFrom->empty() && Coin();
            else if (!turnFrom->empty())
                back = true;
            else
                return true;
            t = From(back ? turnFrom : ShopCross, "");
            if (back)
            {
                newDir = D;
                newNext = Straight;
            }
        }
        // Placed along the old direction; newDir and newNext apply from the following tile on.
        if (!t || !Place(t, Dir))
            return false;
        Dir = newDir;
        Next = newNext;
        Last = t;
        laid = true;
        return true;
    }

    bool Steps()
    {
        for (int32_t step = 0; step < StepCount; ++step)
        {
            bool shop = false;
            // A ShopTileIndex of 3 makes the third step the shop step; 0 turns the countdown off.
            if (ShopCountdown != 0)
                shop = --ShopCountdown == 0;
            if (shop)
            {
                bool laid = false;
                if (!ShopStep(laid))
                    return false;
                if (!laid)
                {
                    // The next step tries the shop again, while this one lays an ordinary piece
                    // that may change the direction or size and so bring another shop list into
                    // play.
                    ShopCountdown = 1;
                    shop = false;
                }
            }
            if (!shop && !OrdinaryStep())
                return false;
            StepOffEdge();
            Widen();
            if (ArenaLeft > 0 && --ArenaLeft == 0)
                break;
            if (CellsLeft > 0)
            {
                CellsLeft -= static_cast<int32_t>(Last->Size * Last->Size);
                if (CellsLeft == 0)
                    break;
            }
        }
        return true;
    }

    // The chain ends on a size-1 tile, so the end tile meets one open side.
    bool Completion()
    {
        // Runs zero times after a size-1 tile. Otherwise it draws straight pieces until a small
        // one comes up, and the limit stops it when the list holds only large ones.
        for (int32_t i = 0; Half == 1; ++i)
        {
            if (i == MaxArenaCompletionTiles)
                return Fail("no small piece to finish the chain with");
            const ArenaTileEntry* t = From(Next, "no piece to finish the chain with");
            if (!t || !Place(t, Dir))
                return false;
            StepOffEdge();
            Widen();
        }
        return true;
    }

    // placeDir is the running direction before the corner and newDir the one after it. Next is not
    // updated, as the closing code names its lists directly.
    bool Corner(const List* list, int32_t placeDir, int32_t newDir)
    {
        const ArenaTileEntry* t = From(list, "no corner before the end tile");
        if (!t || !Place(t, placeDir))
            return false;
        Dir = newDir;
        StepOffEdge();
        Widen();
        return true;
    }

    // Cases 8 and 9: back to D from a side run, on along D past a large corner, out to the other
    // side, and the end tile there.
    bool FarSideEnd(bool alongR)
    {
        // For D = +Y and a run along +X, this turns to +Y, then to -X, and ends with a tile from
        // End[1].
        std::printf(alongR ? "case 8\n" : "case 9\n");
        if (!Corner(alongR ? TurnFromR : TurnFromL, Dir, D))
            return false;
        // A size-1 corner skips this loop.
        for (int32_t i = 0; Half != 0; ++i)
        {
            if (i == MaxArenaCompletionTiles)
                return Fail("no small piece to finish the chain with");
            const ArenaTileEntry* t = From(Straight, "no piece to finish the chain with");
            if (!t || !Place(t, D))
                return false;
            StepOffEdge();
            Widen();
        }
        if (!Corner(alongR ? BackL : BackR, D, alongR ? L : R))
            return false;
        return PlaceEnd(alongR ? EndL : EndR);
    }

    bool PlaceEnd(const List* list)
    {
        const ArenaTileEntry* e = From(list, "no end tile");
        if (!e || !Place(e, Dir))
            return false;
        Widen();
        return true;
    }

    bool Finish()
    {
        // An end tile straight ahead needs no corner, so the three running directions are tried
        // before any closing corner.
        if (Dir == D && !EndD->empty())
            return PlaceEnd(EndD);
        if (Dir == L && !EndL->empty())
            return PlaceEnd(EndL);
        if (Dir == R && !EndR->empty())
            return PlaceEnd(EndR);
        if (Dir == D)
        {
            // Left wins when both sides have end tiles. With neither, the right branch fails on an
            // empty list or a clash.
            const bool left = !EndL->empty();
            std::printf(left ? "case 5\n" : "case 6\n");
            if (!Corner(left ? BackL : BackR, D, left ? L : R))
                return false;
            return PlaceEnd(left ? EndL : EndR);
        }
        if (!EndD->empty())
        {
            std::printf("case 7\n");
            if (!Corner(Dir == R ? TurnFromR : TurnFromL, Dir, D))
                return false;
            return PlaceEnd(EndD);
        }
        // No end tile exists for the running direction or for D here, so only the opposite side
        // can still have one.
        return FarSideEnd(Dir == R);
    }

    const ArenaTileLists& Lists;
    const ArenaWalkInput& In;
    ArenaWalkResult Result;
    std::string Failure;
    // Holds each covered cell, not just centres: a size-3 tile adds nine.
    std::set<std::pair<int32_t, int32_t>> Cells;

    int32_t D = PY, L = MX, R = PX;
    const List *Straight, *CrossL, *CrossR, *BackL, *BackR, *TurnFromL, *TurnFromR;
    const List *ShopStraight, *ShopCross, *ShopBackL, *ShopBackR, *ShopTurnFromL, *ShopTurnFromR;
    const List *EndD, *EndL, *EndR;
    bool CanTurnLeft = false, CanTurnRight = false, ShopCanTurnLeft = false, ShopCanTurnRight = false;

    // The cursor: the centre of the last tile, or its exit edge once StepOffEdge has run.
    int32_t X = 0, Y = 0;
    int32_t Dir = PY;
    // The list for going straight on along Dir; during the steps it must change together with Dir,
    // or pieces would be laid with their openings on the wrong sides.
    const List* Next = nullptr;
    int32_t Half = 0;
    const ArenaTileEntry* Last = nullptr;
    int32_t StepCount = 0;
    int32_t ArenaLeft = -1, CellsLeft = -1, ShopCountdown = 0;
};
} // namespace

int32_t TurnLeft(int32_t d)
{
    // +Y -> -X -> -Y -> +X -> +Y
    static constexpr int32_t left[4] = {PY, MY, MX, PX};
    // The mask keeps the index within the table for any d.
    return left[d & 3];
}

int32_t TurnRight(int32_t d)
{
    // +Y -> +X -> -Y -> -X -> +Y
    static constexpr int32_t right[4] = {MY, PY, PX, MX};
    return right[d & 3];
}

int32_t Opposite(int32_t d)
{
    static constexpr int32_t opposite[4] = {MX, PX, MY, PY};
    return opposite[d & 3];
}

// The sides index the lists unchecked, so they must be 0 to 3; an unknown type adds nothing.
void ArenaTileLists::Add(const ArenaTileEntry& entry, int32_t type, int32_t one, int32_t two)
{
    switch (type)
    {
    case 0: Piece[one][two].push_back(entry); break;
    case 1:
        // Filed under both orders, so the walk can pass through it either way; a type 0 tile is
        // used only from one to two.
        Piece[one][two].push_back(entry);
        Piece[two][one].push_back(entry);
        break;
    case 2: Start[one].push_back(entry); break;
    case 3: End[one].push_back(entry); break;
    case 4:
        Shop[one][two].push_back(entry);
        // Keeps a tile with equal sides from being entered twice, which would double its odds.
        if (one != two)
            Shop[two][one].push_back(entry);
        break;
    default: break;
    }
}

void EvaluateStartOptions(const ArenaTileLists& lists, StartOption out[4])
{
    static constexpr int32_t order[4] = {PY, MY, MX, PX};
    for (int32_t i = 0; i < 4; ++i)
    {
        const int32_t d = order[i];
        // The Ends pair are the end lists across D; Pieces leave the start's back side across D;
        // Left and Right come back into D from either side.
        const int32_t a = (d == PY || d == MY) ? MX : PY;
        const int32_t b = (d == PY || d == MY) ? PX : MY;
        const int32_t back = Opposite(d);
        const bool ends = !lists.End[a].empty() && !lists.End[b].empty();
        const bool pieces = (d == PY || d == MY) ? (!lists.Piece[back][MX].empty() && !lists.Piece[back][PX].empty())
                                                 : (!lists.Piece[d][PY].empty() && !lists.Piece[d][MY].empty());
        StartOption& o = out[i];
        // Clears old contents, so an unusable direction keeps both turn flags false.
        o = StartOption{};
        o.Direction = d;
        // A start tile alone is not enough. With just a start and an end tile for +Y, the option
        // is usable and both turn flags stay false.
        o.Usable = !lists.Start[d].empty() && (!lists.End[d].empty() || ends || pieces);
        if (!o.Usable)
            continue;
        const bool leftList = (d == PY || d == MY) ? !lists.Piece[MX][d].empty() : !lists.Piece[MY][d].empty();
        const bool rightList = (d == PY || d == MY) ? !lists.Piece[PX][d].empty() : !lists.Piece[PY][d].empty();
        o.TurnLeft = ends || leftList;
        o.TurnRight = pieces || rightList;
    }
}

ArenaWalkResult WalkArenaPath(const ArenaTileLists& lists, const ArenaWalkInput& input)
{
    return Walk(lists, input).Run();
}
