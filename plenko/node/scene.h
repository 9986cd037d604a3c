#pragma once

#include "plenko/base/export.h"
#include "plenko/base/refptr.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/node.h"

namespace plenko {

class Director;

/// Root node of one screen. Made with new (count 1) and handed to
/// Director::runWithScene, which takes over that reference and calls init().
class PLENKO_API Scene : public Node {
public:
    /// An empty screen with its camera at rest; count 1, owned by the
    /// caller until handed to Director::runWithScene.
    Scene();
    ~Scene() override;

    /// The scene's view onto its world, made with the scene for the
    /// window's design size; owned by the scene, not retained for the
    /// caller. Stepped just before each frame of the scene is drawn.
    Camera2D* getCamera() const;

    /// Does nothing; a scene subclass may override it for per-frame work (see
    /// Node::addScheduleUpdate).
    void update() override;
    /// Builds the screen; must return true.
    virtual bool init();

private:
    friend class Director;
    PLENKO_TEST_ACCESS

    void drawScene();

    RefPtr<Camera2D> camera;
};

} // namespace plenko
