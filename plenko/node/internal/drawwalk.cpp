#include "plenko/node/internal/drawwalk.h"

#include <typeinfo>

#include "plenko/node/button.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/internal/quadbatch.h"

namespace plenko {

bool DrawWalk::s_marked = false;

// The exact class decides: a subclass of Sprite may override draw(), and one
// that does not costs no more than a flush on either side.
bool DrawWalk::knowsDraw(const Node* node)
{
    const std::type_info& type = typeid(*node);
    return type == typeid(Sprite) || type == typeid(Text) || type == typeid(Node) || type == typeid(Button) ||
           type == typeid(Scene) || type == typeid(DrawNode);
}

void DrawWalk::drawChild(Node* child)
{
    if (knowsDraw(child))
        s_marked = true;
    else
        QuadBatch::shared().flush();
    child->draw();
    // An engine draw() that returned early without taking its mark must not
    // hand it to whatever is called next.
    s_marked = false;
}

void DrawWalk::leave(bool fromWalk)
{
    if (!fromWalk)
        QuadBatch::shared().flush();
}

} // namespace plenko
