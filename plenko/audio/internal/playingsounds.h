#pragma once

namespace plenko {

// Sound channels playing now, for the frame counters: 0 when the game has
// not used sound (the audio engine is not created for asking) or there is no
// device. Never waits for the device. Frame-loop thread.
int playingSoundCount();

} // namespace plenko
