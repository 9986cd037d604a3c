#pragma once

#include <vector>

#include "plenko/base/refptr.h"

namespace plenko {

class Node;

/// Releases the children a node drops without recursing over the tree's
/// depth. A node's destructor releases its children, whose destructors
/// release theirs: a chain of a few tens of thousands of nodes would take as
/// many stack frames. Children dropped while a release is already under way
/// wait in a list instead, and the outermost release works through it, so
/// the stack holds one destructor at a time. A node's subtree is still
/// released before its next sibling, first child first. Main thread only.
class ChildRelease {
public:
    /// Releases every holder in dropped (emptied), now or, inside another
    /// release, before that release returns.
    static void release(std::vector<RefPtr<Node>>& dropped);
};

} // namespace plenko
