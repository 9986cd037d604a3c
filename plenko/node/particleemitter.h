#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/base/color4b.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"
#include "plenko/node/node.h"

namespace plenko {

class Sprite;
class SpriteSheet;

/// Sparks, dust and smoke: many copies of one small picture, each born at
/// the emitter, flying off at a speed and in a direction drawn from ranges,
/// falling with gravity and turning, changing colour, opacity and size over
/// its life, gone at its end. New ones come at a steady rate, in bursts, or
/// both, for a time or for ever. Every random draw comes from the engine's
/// sequence (plenko::random), so a replay with its recording's seed makes
/// the same particles, and the scene's hash in recordings covers them.
///
/// Particles step once per frame by the fixed 1/60 s step (the emitter is
/// on the per-frame list from its creation), whether or not it is shown. In
/// local space (the default) they move with the emitter, as children do; in
/// world space they are left where they were born when the emitter moves.
/// All of them are drawn in one batch by the renderer, over the emitter's
/// own children. Ownership: create() returns an autoreleased emitter that
/// holds its picture. Main thread only.
class PLENKO_API ParticleEmitter : public Node {
public:
    /// Where new particles appear around the emitter.
    enum class Area {
        Point,     ///< at the emitter's position
        Rectangle, ///< anywhere in a rectangle of the area's size, centred on it
        Circle,    ///< anywhere in a circle of radius area size x, centred on it
    };

    /// An emitter of the picture file (looked up as Sprite::create does),
    /// emitting nothing until given a rate or a burst; autoreleased. A
    /// picture that does not load gives particles that are counted and
    /// moved but draw nothing.
    static ParticleEmitter* create(const std::string& picture);
    /// The same with a frame of a sprite sheet (as Sprite::createFromSheet
    /// shows it).
    static ParticleEmitter* createFromSheet(SpriteSheet* sheet, const std::string& frame);
    /// Releases the picture.
    ~ParticleEmitter() override;

    /// New particles a second, steadily (0, the default: none).
    void setRate(float perSecond);
    /// count new particles at once, on the next step.
    void burst(int count);
    /// Each particle lives between min and max seconds (1 to 1 at first).
    void setLifetime(float min, float max);
    /// Its speed at birth, pixels a second, between min and max (50 to 50).
    void setSpeed(float min, float max);
    /// Its direction at birth, degrees counterclockwise from the x axis,
    /// between min and max (0 to 360: every way).
    void setDirection(float minDegrees, float maxDegrees);
    /// How fast it turns, degrees a second, between min and max (0 to 0).
    void setSpin(float min, float max);
    /// Added to every particle's velocity each second, pixels a second a
    /// second ((0, 0) at first; (0, -200) falls).
    void setGravity(const Vec2& gravity);
    /// Its colour and opacity (alpha) at birth and at death, blended in
    /// between (white to white at first).
    void setColours(const Color4B& start, const Color4B& end);
    /// Its scale at birth and at death, blended in between (1 to 1).
    void setScales(float start, float end);
    /// Where particles are born (a point at first).
    void setArea(Area area, const Vec2& size);
    /// Emits (the rate) for seconds from now, then stops; those alive live
    /// on. 0 or less: for ever (the default).
    void setDuration(float seconds);
    /// Particles stay where they were born when the emitter moves (true), or
    /// move with it (false, the default).
    void setWorldSpace(bool world);
    /// No more than this many alive at once (1000 at first): births beyond
    /// it are left out.
    void setMaxParticles(int count);

    /// Particles alive now.
    int getParticleCount() const;
    /// True while the rate still emits (its duration not over) or a burst
    /// waits.
    bool isEmitting() const;
    /// A hash of every live particle's place, velocity, age and turn, for
    /// recordings: two runs with the same seed give the same value.
    std::uint64_t getStateHash() const;

    /// One 1/60 s step: ages, moves and drops particles, then gives birth.
    void update() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
        float life;
        float rotation;
        float spin;
    };
    struct Range {
        float min;
        float max;
    };

    ParticleEmitter();
    /// Every particle as a quad of the picture, in one batch.
    bool drawContent(const GlobalTransform& global) override;
    void emit(int count);
    Vec2 birthOffset() const;

    RefPtr<Sprite> picture;
    std::vector<Particle> particles;
    float rate = 0.0f;
    float owed = 0.0f; // births the rate owes, fractions kept
    int burstWaiting = 0;
    Range lifetime{1.0f, 1.0f};
    Range speed{50.0f, 50.0f};
    Range direction{0.0f, 360.0f};
    Range spin{0.0f, 0.0f};
    Vec2 gravity;
    Color4B startColour{255, 255, 255, 255};
    Color4B endColour{255, 255, 255, 255};
    float startScale = 1.0f;
    float endScale = 1.0f;
    Area area = Area::Point;
    Vec2 areaSize;
    float duration = 0.0f;
    float emitted = 0.0f; // seconds the rate has run
    bool worldSpace = false;
    int maxParticles = 1000;
};

} // namespace plenko
