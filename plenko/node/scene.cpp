/*
 * Gives a screen do-nothing defaults and starts its drawing through the virtual draw().
 */
#include "plenko/node/scene.h"

namespace plenko {

Scene::Scene() = default;

void Scene::update()
{
}

bool Scene::init()
{
    return true;
}

void Scene::drawScene()
{
    draw();
}

} // namespace plenko
