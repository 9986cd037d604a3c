#pragma once

#include <string>
#include <vector>

namespace plenko {

class Node;

// The tree under root as Director::dumpScene() logs it: a line per node in
// drawing order, indented two spaces a level.
std::vector<std::string> describeTree(Node* root);

} // namespace plenko
