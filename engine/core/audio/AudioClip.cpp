/*
 * Tells whether a clip's sound can be played now, by asking the library for its open state; a
 * failed query counts as not ready.
 */
#include "engine/core/audio/AudioClip.h"

bool AudioClip::IsReady() const
{
    if (!Library || Sound.IsEmpty())
        return false;
    platform::SoundOpenState state = platform::SoundOpenState::Error;
    if (Library->GetOpenState(Sound, state) != platform::SoundResult::Ok)
        return false;
    return state == platform::SoundOpenState::Ready || state == platform::SoundOpenState::Playing;
}
