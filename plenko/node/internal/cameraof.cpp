/*
 * Climbs from a node to its tree's root, giving null once a node kept out of the camera is met,
 * otherwise the root scene's camera.
 */
#include "plenko/node/internal/cameraof.h"

#include "plenko/node/node.h"
#include "plenko/node/scene.h"

namespace plenko {

Camera2D* cameraOf(const Node* node)
{
    const Node* root = nullptr;
    for (const Node* up = node; up; up = up->getParent()) {
        if (up->isKeptOutOfCamera())
            return nullptr;
        root = up;
    }
    const auto* scene = dynamic_cast<const Scene*>(root);
    return scene ? scene->getCamera() : nullptr;
}

} // namespace plenko
