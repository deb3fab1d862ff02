/*
 * Runs one dialogue panel as two small state machines stepped in Update: TextboxStep moves and
 * fades the portrait and backdrop, TextStep turns the pages of text. They meet in TextState: the
 * box sets it to TextFadeIn once the backdrop is opaque, and its return to TextIdle tells the box
 * to fade out. OnInit must have built the widgets, line positions and pages first, which is why
 * StartPanel and Update do nothing while Portrait is null. A list local to this code records the
 * panels on screen, so that AnyPanelShowing can answer without an instance.
 */
#include "game/scenarios/story/NarrativeScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/audio/Audio.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "game/scenarios/story/NarrativeText.h"

REGISTER_COMPONENT(NarrativeScenario);

namespace
{
constexpr Color kLineColour{1.0f, 0.745098f, 0.294118f, 1.0f};
// Base of the third line in text coordinates, 52.5 below the default second line. It is a
// constant, so a scene that moves the first two lines leaves this one where it is.
constexpr Vec2 kThirdLineBase{300.0f, 157.5f};
// Room kept free at the backdrop's right end, in text coordinates.
constexpr float kRightMargin = 24.0f;
} // namespace

void NarrativeScenario::OnInit()
{
    Engine& engine = *Engine::Instance();

    Portrait = new GUIImage();
    engine.GUI.Add(Portrait);
    Portrait->SetSize(Vec2(PortraitSize, PortraitSize));
    Portrait->TextureName = CommPic;
    if (!CommPic.empty())
        Graphics::LoadTexture(CommPic.c_str(), Portrait->Texture, TextureCache::Mode2D);
    Portrait->Colour.a = 0.0f;
    Portrait->ZOrder = 9;
    const Vec2 size = Portrait->Size;
    CommPosition = Vec2(size.x / 2.0f, size.y / 2.0f);
    // The portrait starts one full width left of its resting place. With the default offset of 200
    // and a width of 129 it starts at x 135.5 and comes to rest at 264.5.
    Portrait->SetPosition(Vec2(OffsetPos.x + CommPosition.x - size.x, OffsetPos.y + CommPosition.y));

    Backdrop = new GUIImage();
    engine.GUI.Add(Backdrop);
    Backdrop->SetSize(Vec2(BackdropWidth, BackdropHeight));
    Backdrop->TextureName = "UI_Narrative_Text2.png";
    Graphics::LoadTexture("UI_Narrative_Text2.png", Backdrop->Texture, TextureCache::Mode2D);
    Backdrop->Colour.a = 0.0f;
    Backdrop->ZOrder = 8;
    // CommPosition still holds half the portrait's size here, so twice its x is the portrait's
    // width and the backdrop begins at the portrait's right edge. With the defaults its centre is
    // x 200 + 129 + 329 = 658.
    Backdrop->SetPosition(
        Vec2(OffsetPos.x + 2.0f * CommPosition.x + BackdropWidth / 2.0f, OffsetPos.y + BackdropHeight / 2.0f));

    // From here on CommPosition is the portrait's resting place on screen. Adding the offset any
    // earlier would count it twice in the backdrop position.
    CommPosition += OffsetPos;

    const int32_t font = engine.Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf");
    const Vec2 bases[3] = {TextOnePosition, TextTwoPosition, kThirdLineBase};
    for (size_t i = 0; i < Lines.size(); ++i)
    {
        Lines[i] = engine.GUI.CreateText(font);
        Lines[i]->Colour = kLineColour;
        Lines[i]->ZOrder = 9;
        // The offset is in pixels and text coordinates are half pixels, hence the doubling: 300 +
        // 2 * 200 puts the first line at x 700.
        LinePositions[i] = bases[i] + 2.0f * OffsetPos;
        if (i == 1)
            LinePositions[i].y += 1.0f;
        Lines[i]->SetPosition(LinePositions[i]);
    }
    // Needs the backdrop's position and LinePositions, since both decide how wide a line may be.
    BuildPageLines(font);

    // Alpha gained per second so that the portrait turns opaque just as it arrives: 200 / 129 is
    // about 1.55 per second over a slide of about 0.65 seconds. Without a distance to cover the
    // rate is 0 instead of a division by zero.
    SlideAlphaRate = CommPosition.x - Portrait->Position.x != 0.0f
                         ? CommSpeed / (CommPosition.x - Portrait->Position.x)
                         : 0.0f;

    GameObject* owner = GetOwner();
    Audio* voice = owner ? owner->GetAudio() : nullptr;
    if (owner && !voice)
    {
        voice = static_cast<Audio*>(owner->AddComponent(Audio::ClassTypeId));
        if (voice)
            voice->SetClip("");
    }
    Voice = CompHandle<Audio>(voice);

    // Covers a trigger that was already set before the widgets existed, when StartPanel had to
    // return early. A panel whose loaded state is past TextboxHidden is not started again.
    if (IsTriggered && TextboxState == TextboxHidden)
        StartPanel();
}

void NarrativeScenario::BuildPageLines(int32_t fontId)
{
    const FontLibrary& fonts = Engine::Instance()->Fonts;
    // The backdrop's right edge converted to text coordinates, less the margin: 2 * (658 + 329) -
    // 24 = 1950 with the defaults, which leaves 1250 for a line starting at 700.
    const float right = 2.0f * (Backdrop->Position.x + BackdropWidth / 2.0f) - kRightMargin;
    PageLines.clear();
    std::string carry;
    bool carriedWords = false; // the carry was broken off at a blank
    // The cascade of the nine strings, then on past the ninth until nothing is carried.
    constexpr size_t count = std::size(StringFields);
    // The loop ends because a line that is too long keeps at least one character, so after the
    // ninth string the carry gets shorter on each pass.
    for (size_t i = 0; i < count || !carry.empty(); ++i)
    {
        const std::string next = i < count ? DrawableText(this->*StringFields[i]) : std::string();
        // Whole words carried on end the string before: a blank keeps them off the next one's first word.
        const bool gap = carriedWords && !carry.empty() && carry.back() != ' ' && !next.empty() && next.front() != ' ';
        std::string line = carry + (gap ? " " : "") + next;
        carry.clear();
        carriedWords = false;
        // The row within the page decides where the line starts, and so how much room it has.
        const float width = right - LinePositions[i % 3].x;
        const size_t fit = FittingLength(fonts, fontId, line, width, MaxLineLength);
        if (line.size() > fit)
        {
            // For example, 70 characters with fit 60 and the last blank at index 55 give a line of
            // 55 and a carry of 14, the blank being dropped. Without a blank in the second half
            // the word is cut at 60, and its rest joins the next string with no blank between.
            const size_t cut = BreakAt(line, fit);
            carry = line.substr(cut);
            line.resize(cut);
            carriedWords = !carry.empty() && carry.front() == ' ';
            // The blank a line breaks at is not carried to the front of the next.
            if (carriedWords && cut < fit)
                carry.erase(0, 1);
        }
        PageLines.push_back(line);
    }
    // Fills the last page with empty lines, so that the first line of each page can be read by
    // index.
    while (PageLines.size() % 3 != 0)
        PageLines.emplace_back();
}

namespace
{
// The panels on screen now; a panel leaves the list when it is done or destroyed.
std::vector<const NarrativeScenario*>& ShowingPanels()
{
    static std::vector<const NarrativeScenario*> panels;
    return panels;
}

void StopShowing(const NarrativeScenario* panel)
{
    std::erase(ShowingPanels(), panel);
}
} // namespace

NarrativeScenario::~NarrativeScenario()
{
    // The list holds plain pointers; a destroyed panel left in it would keep AnyPanelShowing true
    // for good.
    StopShowing(this);
}

bool NarrativeScenario::AnyPanelShowing()
{
    return !ShowingPanels().empty();
}

// Can be called repeatedly, as both the trigger and the change of IsTriggered lead here: only a
// panel still in TextboxHidden starts, and no later state goes back to that one.
void NarrativeScenario::StartPanel()
{
    if (!Portrait || TextboxState != TextboxHidden)
        return;
    Portrait->Colour.a = 0.0f;
    TextboxState = TextboxSlideIn;
    VoiceDelay = PlayDialogDelay;
    StopShowing(this);
    ShowingPanels().push_back(this);
}

void NarrativeScenario::Update(float dt)
{
    if (!IsTriggered || !Portrait)
        return;
    Audio* voice = Voice.Get();
    // A VoiceDelay of exactly 0 means that no voice is waiting, so the clip is started once and
    // the countdown then rests.
    if (VoiceDelay != 0.0f)
    {
        VoiceDelay -= dt;
        if (VoiceDelay <= 0.0f)
        {
            VoiceDelay = 0.0f;
            if (voice)
                voice->Play();
        }
    }
    if (Input::WasKeyPressed(ScanSpace))
    {
        if (voice)
        {
            voice->MainChannel.Stop();
            voice->OneShotChannel.Stop();
        }
        // Also cancels a voice that has not started yet; otherwise it would begin after the player
        // had silenced it.
        VoiceDelay = 0.0f;
    }
    // The box goes first, so text it releases begins to fade in during the same update. The end of
    // the text, in turn, is noticed by the box one update later.
    TextboxStep(dt);
    TextStep(dt, Input::IsKeyDown(ScanSpace));
}

void NarrativeScenario::TextboxStep(float dt)
{
    switch (TextboxState)
    {
    case TextboxSlideIn:
        if (Portrait->Position.x >= CommPosition.x)
        {
            // Snaps back the overshoot of the last step, which can be up to CommSpeed * dt.
            Portrait->SetPosition(CommPosition);
            Portrait->Colour.a = 1.0f;
            TextboxState = TextboxFadeIn;
        }
        else
        {
            Portrait->SetPosition(Vec2(Portrait->Position.x + CommSpeed * dt, Portrait->Position.y));
            Portrait->AddAlpha(SlideAlphaRate * dt);
        }
        break;
    case TextboxFadeIn:
        if (Backdrop->Colour.a >= 1.0f)
        {
            TextState = TextFadeIn;
            CurrentLine = 0;
            ShowPage(0);
            Backdrop->Colour.a = 1.0f;
            TextboxState = TextboxShowing;
        }
        else
        {
            Backdrop->AddAlpha(TextAlphaSpeed * dt);
        }
        break;
    case TextboxShowing:
        if (TextState == TextIdle)
            TextboxState = TextboxFadeOut;
        break;
    case TextboxFadeOut:
        if (Backdrop->Colour.a <= 0.0f)
        {
            Backdrop->Colour.a = 0.0f;
            // Makes CommPosition the target of the slide out, one portrait width to the left,
            // which is where the slide in began.
            CommPosition.x -= Portrait->Size.x;
            TextboxState = TextboxSlideOut;
        }
        else
        {
            Backdrop->AddAlpha(-TextAlphaSpeed * dt);
        }
        break;
    case TextboxSlideOut:
        if (CommPosition.x >= Portrait->Position.x)
        {
            Portrait->SetPosition(CommPosition);
            TextboxState = TextboxDone;
            // Leaves the list before the end event is queued, so a listener no longer finds this
            // panel showing.
            StopShowing(this);
            Portrait->Colour.a = 0.0f;
            if (Audio* voice = Voice.Get())
                voice->Stop();
            QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
        }
        else
        {
            Portrait->SetPosition(Vec2(Portrait->Position.x - CommSpeed * dt, Portrait->Position.y));
            Portrait->AddAlpha(-SlideAlphaRate * dt);
        }
        break;
    default:
        break;
    }
}

// The three lines share one alpha course, so the first stands for them all. With space held each
// state lasts a single update, and a page passes in three.
void NarrativeScenario::TextStep(float dt, bool spaceHeld)
{
    switch (TextState)
    {
    case TextFadeIn:
        for (GUIText* line : Lines)
            line->Colour.a += FadeSpeed * dt;
        if (Lines[0]->Colour.a >= 1.0f || spaceHeld)
        {
            TextState = TextHold;
            SetLineAlphas(1.0f);
            Timer = 0.0f;
        }
        break;
    case TextHold:
        Timer += dt;
        // The hold time is looked up before CurrentLine moves on. CurrentLine counts pages, not
        // lines.
        if (Timer >= HoldTime(CurrentLine) || spaceHeld)
        {
            TextState = TextFadeOut;
            CurrentLine += 1;
            Timer = 0.0f;
        }
        break;
    case TextFadeOut:
        for (GUIText* line : Lines)
            line->Colour.a -= FadeSpeed * dt;
        if (Lines[0]->Colour.a <= 0.0f || spaceHeld)
        {
            SetLineAlphas(0.0f);
            // The first line decides whether a page is shown. If StringFour is empty and nothing
            // was carried into it, the text ends after page one.
            const bool more = CurrentLine < PageCount() && !PageLines[size_t(CurrentLine) * 3].empty();
            if (more)
            {
                ShowPage(CurrentLine);
                TextState = TextFadeIn;
            }
            else
            {
                TextState = TextIdle;
                for (GUIText* line : Lines)
                    line->Active = false;
            }
        }
        break;
    default:
        break;
    }
}

void NarrativeScenario::ShowPage(int32_t page)
{
    for (size_t i = 0; i < Lines.size(); ++i)
    {
        const size_t index = size_t(page) * 3 + i;
        Lines[i]->SetText(index < PageLines.size() ? PageLines[index] : std::string());
        // Starts the page invisible, because the fade in adds to the alpha already there.
        Lines[i]->Colour.a = 0.0f;
    }
}

void NarrativeScenario::SetLineAlphas(float alpha)
{
    for (GUIText* line : Lines)
        line->Colour.a = alpha;
}

float NarrativeScenario::HoldTime(int32_t page) const
{
    // Pages count from 0, and the third interval also serves any further pages made from carried
    // text.
    if (page <= 0)
        return DialogueInterval1;
    return page == 1 ? DialogueInterval2 : DialogueInterval3;
}

// The widgets, LinePositions and PageLines are not registered, since OnInit builds them from these
// fields. CommPosition is registered, but OnInit computes it anew as well.
void NarrativeScenario::BuildFields()
{
    using T = NarrativeScenario;
    static constexpr const char* kStringNames[9] = {"StringOne", "StringTwo",   "StringThree",
                                                    "StringFour", "StringFive", "StringSix",
                                                    "StringSeven", "StringEight", "StringNine"};
    AddIsTriggeredField();
    IntMember<&T::TextboxState>("TextboxState");
    IntMember<&T::TextState>("TextState");
    Vec2Member<&T::CommPosition>("CommPosition");
    FloatMember<&T::CommSpeed>("CommSpeed");
    FloatMember<&T::TextAlphaSpeed>("TextAlphaSpeed");
    Vec2Member<&T::TextOnePosition>("TextOnePosition");
    Vec2Member<&T::TextTwoPosition>("TextTwoPosition");
    IntMember<&T::CurrentLine>("CurrentLine");
    IntMember<&T::CurrentString>("CurrentString");
    TextMember<&T::String1>(kStringNames[0]);
    TextMember<&T::String2>(kStringNames[1]);
    TextMember<&T::String3>(kStringNames[2]);
    TextMember<&T::String4>(kStringNames[3]);
    TextMember<&T::String5>(kStringNames[4]);
    TextMember<&T::String6>(kStringNames[5]);
    TextMember<&T::String7>(kStringNames[6]);
    TextMember<&T::String8>(kStringNames[7]);
    TextMember<&T::String9>(kStringNames[8]);
    FloatMember<&T::Timer>("Timer");
    FloatMember<&T::TimerInterval>("TimerInterval");
    FloatMember<&T::NextLineSpeed>("NextLineSpeed");
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    Vec2Member<&T::OffsetPos>("OffsetPos");
    TextMember<&T::CommPic>("CommPic");
    FloatMember<&T::EndPauseTime>("EndPauseTime");
    FloatMember<&T::DialogueInterval1>("DialogueInterval1");
    FloatMember<&T::DialogueInterval2>("DialogueInterval2");
    FloatMember<&T::DialogueInterval3>("DialogueInterval3");
    FloatMember<&T::FadeSpeed>("m_fadeSpeed");
    FloatMember<&T::PlayDialogDelay>("PlayDialogDelay");
}
