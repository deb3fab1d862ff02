/*
 * Wraps a null sound library and forwards calls to it, so handles, positions and playing states
 * come from real code while the log shows what was asked for. A test moves time by changing Now,
 * empties Log before the step it cares about and then picks entries out with Calls. Channel
 * setters are mostly logged after they succeed, while loading, starting and grouping are logged
 * whatever the result. Getters leave no entry, so tests can query state without disturbing the
 * log.
 */
#pragma once
// A sound library for the audio tests: the real semantics of the null output, timed by a clock
// the test moves, with a log of the calls that matter to the audio component ("CreateStream
// Assets\Sounds\x.ogg 10", "Play 0", "Group 0 BGM", "Position 0 1500" ...) and faults on request.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/SoundLibrary.h"

namespace audiotest
{

using namespace platform;

class FakeSoundLibrary final : public SoundLibrary
{
public:
    // The inner library reads Now through this object at each query, so a change takes effect at
    // once. The object must therefore stay at its address for as long as the inner library lives.
    FakeSoundLibrary() : inner_(CreateNullSoundLibrary([this] { return Now; })) {}

    // In seconds: adding 1.5 moves a playing channel on by 1500 ms.
    double Now = 10.0;
    std::vector<std::string> Log;
    SoundResult FailPlay = SoundResult::Ok;  // returned by PlaySound while not Ok
    // Counts calls to ReleaseSound, including those that fail.
    int Releases = 0;

    // Log entries that start with the prefix.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        // The prefix decides how wide the match is: "Create" finds sounds and streams, while "3D "
        // with its space leaves out 3DSettings. The order of the calls is kept, and copies are
        // returned, so the result survives clearing the log.
        std::vector<std::string> out;
        for (const std::string& l : Log)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
    std::string GroupName(ChannelGroupHandle g)
    {
        // The result of the lookup is ignored: if it leaves the name alone, as for a group that
        // cannot be found, "master" is returned.
        std::string name = "master";
        inner_->GroupGetName(g, name);
        return name;
    }

    SoundResult Init(int maxChannels) override { return inner_->Init(maxChannels); }
    SoundResult Close() override { return inner_->Close(); }
    SoundResult Update() override { return inner_->Update(); }
    SoundResult Set3DSettings(float d, float f, float r) override
    {
        Log.push_back("3DSettings " + Num(d) + " " + Num(f) + " " + Num(r));
        return inner_->Set3DSettings(d, f, r);
    }
    SoundResult Set3DListenerAttributes(int l, const SoundVector* p, const SoundVector* v, const SoundVector* f,
                                        const SoundVector* u) override
    {
        // The vectors are written in the order position, velocity, then the two axes; a null one
        // appears as "-".
        Log.push_back("Listener " + Vec(p) + " " + Vec(v) + " " + Vec(f) + " " + Vec(u));
        return inner_->Set3DListenerAttributes(l, p, v, f, u);
    }
    // A fixed answer, not passed on to the inner library.
    bool IsSilent() const override { return true; }
    const char* OutputName() const override { return "fake"; }
    int ChannelCount() const override { return inner_->ChannelCount(); }

    SoundResult CreateSound(std::string_view path, SoundMode mode, SoundHandle& s) override
    {
        // The attempt is logged whatever the result, so a missing file still leaves an entry. The
        // mode is written as a plain decimal number, which the tests compare directly.
        SoundResult r = inner_->CreateSound(path, mode, s);
        Log.push_back("CreateSound " + std::string(path) + " " + std::to_string(mode));
        return r;
    }
    SoundResult CreateStream(std::string_view path, SoundMode mode, SoundHandle& s) override
    {
        SoundResult r = inner_->CreateStream(path, mode, s);
        Log.push_back("CreateStream " + std::string(path) + " " + std::to_string(mode));
        return r;
    }
    SoundResult ReleaseSound(SoundHandle s) override
    {
        // Counted but not logged, so releases do not appear among the entries a test compares.
        ++Releases;
        return inner_->ReleaseSound(s);
    }
    SoundResult GetOpenState(SoundHandle s, SoundOpenState& st) override { return inner_->GetOpenState(s, st); }
    SoundResult GetMode(SoundHandle s, SoundMode& m, bool& st) override { return inner_->GetMode(s, m, st); }
    SoundResult GetLength(SoundHandle s, uint32_t& ms) override { return inner_->GetLength(s, ms); }
    SoundResult Set3DMinMaxDistance(SoundHandle s, float a, float b) override
    {
        // The number is the sound's index, not a channel's, unlike in the Volume or Position
        // entries.
        Log.push_back("MinMax " + std::to_string(s.Index) + " " + Num(a) + " " + Num(b));
        return inner_->Set3DMinMaxDistance(s, a, b);
    }
    SoundResult Get3DMinMaxDistance(SoundHandle s, float& a, float& b) override
    {
        return inner_->Get3DMinMaxDistance(s, a, b);
    }
    SoundResult PlaySound(SoundHandle s, ChannelGroupHandle g, bool paused, ChannelHandle& c) override
    {
        // The requested fault replaces the whole call: the handle is emptied, the inner library
        // starts nothing and no entry is written. It lasts until the test sets FailPlay back to
        // Ok.
        if (FailPlay != SoundResult::Ok)
        {
            c = {};
            return FailPlay;
        }
        SoundResult r = inner_->PlaySound(s, g, paused, c);
        // Logged after the call because the inner library fills in the channel index. A paused
        // start reads "Play 0 paused", so a prefix of "Play " finds both kinds.
        Log.push_back("Play " + std::to_string(c.Index) + (paused ? " paused" : ""));
        return r;
    }

    SoundResult ChannelStop(ChannelHandle c) override
    {
        // The call is made first and logged just on success. Stopping a channel that has already
        // ended thus adds no entry when the inner library refuses it.
        SoundResult r = inner_->ChannelStop(c);
        if (r == SoundResult::Ok)
            Log.push_back("Stop " + std::to_string(c.Index));
        return r;
    }
    SoundResult ChannelIsPlaying(ChannelHandle c, bool& p) override { return inner_->ChannelIsPlaying(c, p); }
    SoundResult ChannelSetPaused(ChannelHandle c, bool p) override
    {
        SoundResult r = inner_->ChannelSetPaused(c, p);
        // Both directions share this method, and the entry names the one that was asked for, even
        // if the channel was in that state already.
        if (r == SoundResult::Ok)
            Log.push_back(std::string(p ? "Pause " : "Unpause ") + std::to_string(c.Index));
        return r;
    }
    SoundResult ChannelGetPaused(ChannelHandle c, bool& p) override { return inner_->ChannelGetPaused(c, p); }
    SoundResult ChannelSetPosition(ChannelHandle c, uint32_t ms) override
    {
        SoundResult r = inner_->ChannelSetPosition(c, ms);
        if (r == SoundResult::Ok)
            Log.push_back("Position " + std::to_string(c.Index) + " " + std::to_string(ms));
        return r;
    }
    SoundResult ChannelGetPosition(ChannelHandle c, uint32_t& ms) override { return inner_->ChannelGetPosition(c, ms); }
    SoundResult ChannelSetVolume(ChannelHandle c, float v) override
    {
        SoundResult r = inner_->ChannelSetVolume(c, v);
        if (r == SoundResult::Ok)
            Log.push_back("Volume " + std::to_string(c.Index) + " " + Num(v));
        return r;
    }
    SoundResult ChannelGetVolume(ChannelHandle c, float& v) override { return inner_->ChannelGetVolume(c, v); }
    SoundResult ChannelSetMute(ChannelHandle c, bool m) override
    {
        SoundResult r = inner_->ChannelSetMute(c, m);
        if (r == SoundResult::Ok)
            Log.push_back("Mute " + std::to_string(c.Index) + (m ? " on" : " off"));
        return r;
    }
    SoundResult ChannelGetMute(ChannelHandle c, bool& m) override { return inner_->ChannelGetMute(c, m); }
    SoundResult ChannelSet3DAttributes(ChannelHandle c, const SoundVector* p, const SoundVector* v) override
    {
        // Called for each position update of a 3D source; the entry holds position, then velocity.
        SoundResult r = inner_->ChannelSet3DAttributes(c, p, v);
        if (r == SoundResult::Ok)
            Log.push_back("3D " + std::to_string(c.Index) + " " + Vec(p) + " " + Vec(v));
        return r;
    }
    SoundResult ChannelGetCurrentSound(ChannelHandle c, SoundHandle& s) override
    {
        return inner_->ChannelGetCurrentSound(c, s);
    }
    SoundResult ChannelSetGroup(ChannelHandle c, ChannelGroupHandle g) override
    {
        SoundResult r = inner_->ChannelSetGroup(c, g);
        // Unlike the other channel setters this logs failures too, with the group's name instead
        // of its handle so that entries can be read and compared.
        Log.push_back("Group " + std::to_string(c.Index) + " " + GroupName(g));
        return r;
    }
    SoundResult ChannelGetGroup(ChannelHandle c, ChannelGroupHandle& g) override { return inner_->ChannelGetGroup(c, g); }

    SoundResult CreateChannelGroup(std::string_view n, ChannelGroupHandle& g) override
    {
        return inner_->CreateChannelGroup(n, g);
    }
    SoundResult GetMasterChannelGroup(ChannelGroupHandle& g) override { return inner_->GetMasterChannelGroup(g); }
    SoundResult GroupAddGroup(ChannelGroupHandle p, ChannelGroupHandle c) override
    {
        // Parent first, then child: "AddGroup master BGM" puts BGM under the master group.
        Log.push_back("AddGroup " + GroupName(p) + " " + GroupName(c));
        return inner_->GroupAddGroup(p, c);
    }
    SoundResult ReleaseChannelGroup(ChannelGroupHandle g) override { return inner_->ReleaseChannelGroup(g); }
    SoundResult GroupSetPaused(ChannelGroupHandle g, bool p, PauseReason r) override
    {
        // Pauses, mutes and volumes of groups are forwarded without an entry; tests read them back
        // through the getters.
        return inner_->GroupSetPaused(g, p, r);
    }
    SoundResult GroupGetPaused(ChannelGroupHandle g, bool& p) override { return inner_->GroupGetPaused(g, p); }
    SoundResult GroupGetPausedFor(ChannelGroupHandle g, PauseReason r, bool& p) override
    {
        return inner_->GroupGetPausedFor(g, r, p);
    }
    SoundResult GroupSetMute(ChannelGroupHandle g, bool m) override { return inner_->GroupSetMute(g, m); }
    SoundResult GroupGetMute(ChannelGroupHandle g, bool& m) override { return inner_->GroupGetMute(g, m); }
    SoundResult GroupSetVolume(ChannelGroupHandle g, float v) override { return inner_->GroupSetVolume(g, v); }
    SoundResult GroupGetVolume(ChannelGroupHandle g, float& v) override { return inner_->GroupGetVolume(g, v); }
    SoundResult GroupStop(ChannelGroupHandle g) override { return inner_->GroupStop(g); }
    SoundResult GroupGetName(ChannelGroupHandle g, std::string& n) override { return inner_->GroupGetName(g, n); }

private:
    static std::string Num(float v)
    {
        char buf[32];
        // The %g format drops trailing zeros, so 1.0f becomes "1" and 0.5f becomes "0.5". It keeps
        // six significant digits, which fits the buffer with room to spare.
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    static std::string Vec(const SoundVector* v)
    {
        return v ? "(" + Num(v->X) + "," + Num(v->Y) + "," + Num(v->Z) + ")" : "-";
    }

    // Declared last, so Now is set before the inner library is made and still exists while that
    // library is destroyed.
    std::unique_ptr<SoundLibrary> inner_;
};

}  // namespace audiotest
