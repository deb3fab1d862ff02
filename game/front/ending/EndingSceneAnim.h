#pragma once
// The ending: from white the scene fades in behind the letterbox borders, holds, the object turns
// to "YRotateTo", holds, a half-black panel comes in over the right half and the credit pictures
// listed in "CreditsFile" scroll up over it until the last stands in the middle; after
// "TextStop" seconds the screen fades to black and "NextScene" is loaded.

#include "engine/base/math/Vec2.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

class GUIImage;

namespace ComponentNames
{
inline constexpr char EndingSceneAnim[] = "EndingSceneAnim";
}

enum class EndingPhase : int32_t
{
    None = 0,
    Start = 1,
    FromWhite = 2,
    Still1 = 3,
    Turn = 4,
    Still2 = 5,
    PanelIn = 6,
    Scroll = 7,
    Hold = 8,
    FadeOut = 9,
};

class EndingSceneAnim : public GameComponent<EndingSceneAnim, ComponentNames::EndingSceneAnim>
{
public:
    // The white screen, the borders, the hidden panel and one picture per name of the list.
    void Init() override;
    // One step of the phase; each phase's timer starts fresh. With no credit pictures the scroll
    // ends at once, so an empty list still fades out and moves on.
    void Update(float dt) override;

    // "FadeInTime" ... "NextScene" after "Active".
    static void BuildFields();
    float GetFadeInTime() const { return FadeInTime; }
    void SetFadeInTime(float v) { FadeInTime = v; }
    float GetStillTime1() const { return StillTime1; }
    void SetStillTime1(float v) { StillTime1 = v; }
    float GetTurnTime() const { return TurnTime; }
    void SetTurnTime(float v) { TurnTime = v; }
    float GetStillTime2() const { return StillTime2; }
    void SetStillTime2(float v) { StillTime2 = v; }
    float GetFadeOutTime() const { return FadeOutTime; }
    void SetFadeOutTime(float v) { FadeOutTime = v; }
    float GetBlackFadeIn() const { return BlackFadeIn; }
    void SetBlackFadeIn(float v) { BlackFadeIn = v; }
    int32_t GetMaxLineNum() const { return MaxLineNum; }
    void SetMaxLineNum(int32_t v) { MaxLineNum = v; }
    float GetYRotateTo() const { return YRotateTo; }
    void SetYRotateTo(float v) { YRotateTo = v; }
    float GetScrollSpeed() const { return ScrollSpeed; }
    void SetScrollSpeed(float v) { ScrollSpeed = v; }
    float GetYImageOffset() const { return YImageOffset; }
    void SetYImageOffset(float v) { YImageOffset = v; }
    float GetTextStop() const { return TextStop; }
    void SetTextStop(float v) { TextStop = v; }
    Vec2 GetImageSize() const { return ImageSize; }
    void SetImageSize(const Vec2& v) { ImageSize = v; }
    const std::string& GetCreditsFile() const { return CreditsFile; }
    void SetCreditsFile(const std::string& v) { CreditsFile = v; }
    const std::string& GetNextScene() const { return NextScene; }
    void SetNextScene(const std::string& v) { NextScene = v; }

    // The live images (null once the GUI has dropped them).
    GUIImage* Screen() const;
    GUIImage* Borders() const;
    GUIImage* Panel() const;
    GUIImage* Credit(size_t i) const;
    size_t CreditCount() const { return Credits.size(); }

    float FadeInTime = 1.0f;
    float StillTime1 = 1.0f;
    float TurnTime = 1.0f;
    float StillTime2 = 1.0f;
    float FadeOutTime = 1.0f;
    float BlackFadeIn = 1.0f;
    int32_t MaxLineNum = 9; // read from scenes; nothing depends on it
    float YRotateTo = 45.0f; // degrees
    float ScrollSpeed = 9.0f; // pixels per second
    float YImageOffset = -128.0f;
    float TextStop = 4.0f;
    Vec2 ImageSize;
    std::string CreditsFile;
    std::string NextScene;

    EndingPhase Phase = EndingPhase::None;
    float PhaseTimer = 0.0f;
    float StartYaw = 0.0f; // degrees
    CompHandle<Transform> OwnTransform;

private:
    struct ImageRef
    {
        GUIImage* Image = nullptr;
        int32_t Index = -1;
    };
    static GUIImage* Resolve(const ImageRef& ref);
    static ImageRef Make(const char* texture, Vec2 position, Vec2 size, int32_t zOrder);
    // Every credit but the last moves up by the scroll step.
    void ScrollAllButLast(float dt);

    ImageRef ScreenImage;
    ImageRef BordersImage;
    ImageRef BlackPanel;
    std::vector<ImageRef> Credits;
};
