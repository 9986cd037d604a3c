/*
 * Roots a tree of nodes and owns a camera, stepping it before the tree draws.
 */
#include "plenko/node/scene.h"

#include "plenko/base/director.h"
#include "plenko/base/glview.h"

namespace plenko {

namespace {

Vec2 designSize()
{
    const GLView* view = Director::getInstance()->getGLView();
    // Without a view, the camera is made with a default Vec2.
    return view ? view->getWindowSize() : Vec2();
}

} // namespace

Scene::Scene() : camera(RefPtr<Camera2D>::adopt(new Camera2D(designSize())))
{
}

Scene::~Scene() = default;

Camera2D* Scene::getCamera() const
{
    return camera.get();
}

void Scene::update()
{
}

bool Scene::init()
{
    return true;
}

void Scene::drawScene()
{
    camera->step();
    draw();
}

} // namespace plenko
