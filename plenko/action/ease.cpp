/*
 * Wraps one action: create() puts the curve on that action itself, and each update steps it and
 * copies its done flag, so the timing stays with the wrapped action.
 */
#include "plenko/action/ease.h"

namespace plenko {

Ease* Ease::create(Action* action, Easing easing)
{
    return create(action, easing, 2.0f);
}

Ease* Ease::create(Action* action, Easing easing, float rate)
{
    Ease* ease = new Ease;
    ease->autorelease();
    // This is Ease's own pointer, which hides Action's bool of the same name; easeChild sets the
    // bool.
    ease->eased.set(action);
    if (action) {
        EaseCurve curve;
        curve.easing = easing;
        curve.rate = rate;
        easeChild(action, curve);
    }
    return ease;
}

Ease::~Ease() = default;

void Ease::setTarget(Node* node)
{
    target = node;
    if (eased)
        eased->setTarget(node);
}

void Ease::update()
{
    if (!eased) {
        done = true;
        return;
    }
    stepChild(eased.get());
    done = isChildDone(eased.get());
}

void Ease::restart()
{
    Action::restart();
    if (eased)
        restartChild(eased.get());
}

void Ease::willRepeat()
{
    if (eased)
        willRepeatChild(eased.get());
}

} // namespace plenko
