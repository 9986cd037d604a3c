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

bool Sequence::childDone(Action* child) const
{
    // isDone() is protected in Action and a derived class may only name it
    // through its own type; the member pointer taken here is that access.
    return (child->*(&Sequence::isDone))();
}

// Ignores running, elapsed and duration: the sequence's pace is its
// children's, and pausing the current child is what holds it.
void Sequence::update()
{
    std::size_t count = actions.size();
    std::size_t current = static_cast<std::size_t>(index);
    if (current < count && childDone(actions[current].get()))
        current = static_cast<std::size_t>(++index);
    if (current < count) {
        // Ref::update is public and virtual: this reaches the child's own step.
        static_cast<Ref*>(actions[current].get())->update();
        return;
    }
    clear();
    done = true;
}

} // namespace plenko
