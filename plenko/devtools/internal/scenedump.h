#pragma once

#include <string>
#include <vector>

namespace plenko {

class Node;

// The tree under root as Director::dumpScene() logs it: a line per node in
// drawing order, indented two spaces a level; past 32 levels indented as the
// 32nd and written with their depth, "(depth 40) Sprite ...".
std::vector<std::string> describeTree(Node* root);

} // namespace plenko
