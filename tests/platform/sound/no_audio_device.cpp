// The sound tests in this program run without an audio device: SDL is
// pointed at a driver that does not exist before anything opens one, so the
// mixer's callback never runs on its own and the tests drive the mixer by
// calling MixVoiceList themselves. (What a real device plays is checked by
// sound_capture_test.cpp.)

#include <SDL.h>

namespace {

const bool kNoAudioDevice = (SDL_setenv("SDL_AUDIODRIVER", "corvus-no-such-driver", 1), true);

}  // namespace
