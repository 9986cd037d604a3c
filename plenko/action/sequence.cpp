#include "plenko/action/sequence.h"

namespace plenko {

Sequence* Sequence::createWithList(Action* const* list)
{
    Sequence* sequence = new Sequence;
    sequence->autorelease();
    for (; *list; ++list)
        sequence->addAction(*list);
    return sequence;
}

Sequence::Sequence() : index(0)
{
}

Sequence::~Sequence()
{
    clear();
    index = 0;
}

void Sequence::setTarget(Node* node)
{
    target = node;
    for (RefPtr<Action>& action : actions)
        action->setTarget(node);
}

void Sequence::addAction(Action* action)
{
    actions.emplace_back(action);
}

void Sequence::clear()
{
    // Emptied before the releases, which may run code that reaches back.
    std::vector<RefPtr<Action>> dropped;
    dropped.swap(actions);
}

// Ignores running, elapsed and duration: the sequence's pace is its
// children's, and pausing the current child is what holds it.
void Sequence::update()
{
    std::size_t count = actions.size();
    std::size_t current = static_cast<std::size_t>(index);
    if (current < count && isChildDone(actions[current].get()))
        current = static_cast<std::size_t>(++index);
    if (current < count) {
        stepChild(actions[current].get());
        return;
    }
    if (!repeating)
        clear();
    done = true;
}

void Sequence::restart()
{
    Action::restart();
    index = 0;
    for (RefPtr<Action>& action : actions)
        restartChild(action.get());
}

void Sequence::willRepeat()
{
    repeating = true;
    for (RefPtr<Action>& action : actions)
        willRepeatChild(action.get());
}

} // namespace plenko
