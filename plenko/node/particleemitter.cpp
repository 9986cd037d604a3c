/*
 * Keeps a flat array of particles, advances it by a fixed step and turns it into textured quads.
 * The setters only store values; they take effect when update() or drawContent() next reads them.
 * update() first ages and moves what is alive, then adds up waiting bursts and the births the rate
 * owes and passes the total to emit(), which fills in each newborn from the stored ranges.
 * drawContent() changes no particle: it derives colour and size from age alone, so drawing cannot
 * affect the simulation or its hash.
 */
#include "plenko/node/particleemitter.h"

#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plenko/base/math.h"
#include "plenko/base/random.h"
#include "plenko/node/internal/globaltransform.h"
#include "plenko/node/internal/screentransform.h"
#include "plenko/node/internal/sinecosine.h"
#include "plenko/node/sprite.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/texture2d.h"

namespace plenko {

namespace {

constexpr float kStep = 1.0f / 60.0f;

float drawIn(float min, float max)
{
    // Equal bounds take nothing from the random sequence, so widening a fixed range shifts every
    // later draw.
    return min == max ? min : randomFloat(min, max);
}

float blend(float from, float to, float t)
{
    return from + (to - from) * t;
}

} // namespace

ParticleEmitter::ParticleEmitter() = default;

ParticleEmitter::~ParticleEmitter() = default;

ParticleEmitter* ParticleEmitter::create(const std::string& pictureFile)
{
    auto* emitter = new ParticleEmitter;
    emitter->autorelease();
    // The sprite is never added as a child; it only supplies the texture, frame coordinates and
    // size that drawContent() reads.
    emitter->picture.set(Sprite::create(pictureFile));
    emitter->addScheduleUpdate();
    return emitter;
}

ParticleEmitter* ParticleEmitter::createFromSheet(SpriteSheet* sheet, const std::string& frame)
{
    auto* emitter = new ParticleEmitter;
    emitter->autorelease();
    emitter->picture.set(Sprite::createFromSheet(sheet, frame));
    emitter->addScheduleUpdate();
    return emitter;
}

void ParticleEmitter::setRate(float perSecond)
{
    rate = std::max(perSecond, 0.0f);
}

void ParticleEmitter::burst(int count)
{
    burstWaiting += std::max(count, 0);
}

void ParticleEmitter::setLifetime(float min, float max)
{
    // The floor of one step keeps life above zero, which drawContent() relies on when it divides
    // age by life.
    lifetime = Range{std::max(min, kStep), std::max(max, kStep)};
}

void ParticleEmitter::setSpeed(float min, float max)
{
    speed = Range{min, max};
}

void ParticleEmitter::setDirection(float minDegrees, float maxDegrees)
{
    direction = Range{minDegrees, maxDegrees};
}

void ParticleEmitter::setSpin(float min, float max)
{
    spin = Range{min, max};
}

void ParticleEmitter::setGravity(const Vec2& value)
{
    gravity = value;
}

void ParticleEmitter::setColours(const Color4B& start, const Color4B& end)
{
    startColour = start;
    endColour = end;
}

void ParticleEmitter::setScales(float start, float end)
{
    startScale = start;
    endScale = end;
}

void ParticleEmitter::setArea(Area shape, const Vec2& size)
{
    area = shape;
    areaSize = size;
}

void ParticleEmitter::setDuration(float seconds)
{
    duration = seconds;
    // Restarts the clock, so a finished emitter runs again; the fraction in owed is kept.
    emitted = 0.0f;
}

void ParticleEmitter::setWorldSpace(bool world)
{
    worldSpace = world;
}

void ParticleEmitter::setMaxParticles(int count)
{
    // Lowering the cap removes nobody already alive; it only holds back births in emit().
    maxParticles = std::max(count, 0);
}

int ParticleEmitter::getParticleCount() const
{
    return static_cast<int>(particles.size());
}

bool ParticleEmitter::isEmitting() const
{
    return burstWaiting > 0 || (rate > 0.0f && (duration <= 0.0f || emitted < duration));
}

// Hashes raw bytes, so a field that brings padding into Particle would feed undefined bytes into
// the result.
std::uint64_t ParticleEmitter::getStateHash() const
{
    // The floats' bits, in order: a replay that drifts by a bit differs.
    return XXH64(particles.data(), particles.size() * sizeof(Particle), 0);
}

Vec2 ParticleEmitter::birthOffset() const
{
    switch (area) {
    case Area::Point:
        return Vec2();
    case Area::Rectangle:
        return Vec2(drawIn(-areaSize.x / 2, areaSize.x / 2), drawIn(-areaSize.y / 2, areaSize.y / 2));
    // A draw of 0.25 gives half the radius, matching the quarter of the disc's area that lies
    // inside it. Only areaSize.x is read.
    case Area::Circle: {
        // Uniform over the disc: the radius by the square root of a draw
        // (correctly rounded, so the same in every build).
        const float radius = std::sqrt(drawIn(0.0f, 1.0f)) * areaSize.x;
        const float angle = drawIn(0.0f, 360.0f);
        return Vec2(Math::cos(angle), Math::sin(angle)) * radius;
    }
    }
    return Vec2();
}

void ParticleEmitter::emit(int count)
{
    if (count <= 0)
        return;
    // In world space a particle starts at the emitter's place in the scene:
    // found once for the births of this step, and only then.
    GlobalTransform global;
    if (worldSpace) {
        getGlobalTransform(global.position, global.rotation, global.scale);
        sineAndCosine(global.rotation, global.sine, global.cosine);
    }
    const ScreenTransform toScene(global);
    // Births over the cap are lost, not postponed, since update() has already cleared them: with
    // 990 alive, a cap of 1000 and a count of 300, 10 are born.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        Particle particle;
        particle.age = 0.0f;
        // The order of the draws from here to birthOffset() is part of replay behaviour: swapping
        // two gives different particles for the same seed.
        particle.life = drawIn(lifetime.min, lifetime.max);
        const float speedNow = drawIn(speed.min, speed.max);
        const float heading = drawIn(direction.min, direction.max);
        particle.velocity = Vec2(Math::cos(heading), Math::sin(heading)) * speedNow;
        particle.spin = drawIn(spin.min, spin.max);
        particle.rotation = 0.0f;
        const Vec2 offset = birthOffset();
        particle.position = worldSpace ? toScene.toWindow(offset) : offset;
        particles.push_back(particle);
    }
}

void ParticleEmitter::update()
{
    // Ages and moves, dropping the dead in place, so the order (and with it
    // the hash) is the same in every run.
    std::size_t kept = 0;
    for (Particle& particle : particles) {
        particle.age += kStep;
        if (particle.age >= particle.life)
            continue;
        particle.velocity = particle.velocity + gravity * kStep;
        particle.position = particle.position + particle.velocity * kStep;
        particle.rotation += particle.spin * kStep;
        // kept never passes the index being read, so a survivor is copied only onto itself or a
        // slot already dealt with.
        particles[kept++] = particle;
    }
    particles.resize(kept);

    // Births come after the move, so a newborn is first drawn at age 0 in its birth place.
    int births = burstWaiting;
    burstWaiting = 0;
    if (rate > 0.0f && (duration <= 0.0f || emitted < duration)) {
        emitted += kStep;
        // The fraction carries over: a rate of 90 owes about 1.5 a step, giving 1 birth, then 2,
        // then 1 again.
        owed += rate * kStep;
        const int whole = static_cast<int>(owed);
        owed -= static_cast<float>(whole);
        births += whole;
    }
    emit(births);
}

bool ParticleEmitter::drawContent(const GlobalTransform& global)
{
    // Returns true even when there is nothing to draw, because false would also skip the node's
    // actions and children.
    if (!visible)
        return true;
    Renderer* renderer = Renderer::current();
    if (!renderer || !picture || particles.empty())
        return true;
    if (!picture->hasPicture())
        return true;
    const unsigned int texture = picture->texture->getTextureID();
    const float* coords = picture->hasFrame ? picture->frameCoords : picture->texture->getCoord2fPoints();
    const Vec2 half = picture->getSize() * 0.5f;
    const ScreenTransform toWindow(global);
    for (const Particle& particle : particles) {
        // Stays below 1, as update() drops a particle once age reaches life. At age 0.5 of 2, t is
        // 0.25, so scales 1 to 3 give 1.5.
        const float t = particle.age / particle.life;
        const float size = blend(startScale, endScale, t);
        const float s = Math::sin(particle.rotation);
        const float c = Math::cos(particle.rotation);
        PictureQuad quad;
        quad.texture = texture;
        quad.coords = coords;
        quad.colour = QuadColour{
            blend(startColour.r, endColour.r, t) / 255.0f, blend(startColour.g, endColour.g, t) / 255.0f,
            blend(startColour.b, endColour.b, t) / 255.0f, blend(startColour.a, endColour.a, t) / 255.0f * opacity};
        quad.skipOffWindow = true;
        quad.blend = blendMode;
        const Vec2 corners[4] = {Vec2(-half.x, -half.y), Vec2(half.x, -half.y), Vec2(half.x, half.y),
                                 Vec2(-half.x, half.y)};
        for (int k = 0; k < 4; ++k) {
            const Vec2 turned(corners[k].x * c - corners[k].y * s, corners[k].x * s + corners[k].y * c);
            const Vec2 local = particle.position + turned * size;
            // World-space positions went through the emitter's transform at birth; applying it
            // again would drag them along with the emitter.
            quad.corners[k] = worldSpace ? local : toWindow.toWindow(local);
        }
        renderer->drawPicture(quad);
    }
    return true;
}

} // namespace plenko
