#pragma once

namespace plenko {

// The director's frames at 60 a second with the fixed 1/60 s step, until
// Director::end(): what Application_Win32::run() runs. The exit status it
// returns is the director's (1 after a replay that differed). Main thread.
int runFrameLoop();

} // namespace plenko
