#pragma once

namespace plenko {

// The ends of the engine's services (engine internal), each defined beside
// its service and called only by the director's teardown, in the order its
// destructor gives. Each leaves its singleton pointer null, so the next
// engine's getInstance() builds a fresh one.

/// Stops taking requests, cancels the one in flight, joins the worker and
/// releases every request and answer not yet delivered, without calling
/// their callbacks.
void endHttpClient();
/// Stops every sound and closes the sound device.
void endAudioEngine();
/// Finishes the save writes under way, then frees the store.
void endPlayerSave();
/// Releases the cached animations.
void endAnimationCache();
/// Releases the cached textures (the GL context must still be current).
void endTextureCache();
/// Releases what is still pending, then frees the pool.
void endAutoReleasePool();

} // namespace plenko
