#pragma once
// The words of the ending song, one line at a time in one place: each line of "FileName" fades
// in over "FadeTime", holds for the seconds its entry gives and fades out, until the list ends.
// The timing lives in the file alone. A dark band behind the line, fading with it, keeps it
// readable over the bright evening scene.

#include "engine/base/math/Vec2.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "game/front/ending/EndingFiles.h"

#include <cstdint>
#include <string>
#include <vector>

class GUIImage;
class GUIText;

namespace ComponentNames
{
inline constexpr char EndingSongLyrics[] = "EndingSongLyrics";
}

enum class LyricsState : int32_t
{
    None = 0,
    Read = 1,
    FadeIn = 2,
    Hold = 3,
    FadeOut = 4,
    Done = 5,
};

class EndingSongLyrics : public GameComponent<EndingSongLyrics, ComponentNames::EndingSongLyrics>
{
public:
    static constexpr const char* FontPath = "Assets\\Fonts\\TER_____.ttf";

    // The file read whole, the text made (transparent) at (2W x, 2H y) of "RatioPos".
    void Init() override;
    void Update(float dt) override;

    // The next entry into the text and HoldTime; false at the end of the list.
    bool ReadLine();

    // "FileName", "FadeTime", "ZOrder", "RatioPos" after "Active".
    static void BuildFields();
    const std::string& GetFileName() const { return FileName; }
    void SetFileName(const std::string& v) { FileName = v; }
    float GetFadeTime() const { return FadeTime; }
    void SetFadeTime(float v) { FadeTime = v; }
    int32_t GetZOrder() const { return ZOrder; }
    void SetZOrder(int32_t v) { ZOrder = v; }
    Vec2 GetRatioPos() const { return RatioPos; }
    void SetRatioPos(const Vec2& v) { RatioPos = v; }

    // The live text (null once the GUI has dropped it).
    GUIText* Text() const;

    std::string FileName;
    float FadeTime = 0.5f;
    int32_t ZOrder = 2;
    Vec2 RatioPos;
    LyricsState State = LyricsState::None;
    float Timer = 0.0f;
    float HoldTime = 1.0f;
    std::vector<ending::LyricLine> Lyrics;
    size_t NextLine = 0;

private:
    void SetAlpha(float alpha);
    // The band around the laid-out line, with a margin.
    void FitBand();

    GUIText* TextElement = nullptr;
    int32_t TextIndex = -1;
    GUIImage* Band = nullptr;
    int32_t BandIndex = -1;
};
