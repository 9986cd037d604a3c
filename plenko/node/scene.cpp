#include "plenko/node/scene.h"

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
