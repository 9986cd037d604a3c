#include "plenko/devtools/internal/scenedump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "plenko/action/actionmgr.h"
#include "plenko/base/internal/classname.h"
#include "plenko/node/internal/preorder.h"
#include "plenko/node/node.h"

namespace plenko {

namespace {

// Nodes start with this name: one that still has it is told by its tag.
constexpr const char* kUnnamed = "unnamed";
// Levels shown by indentation; deeper ones are indented as this one and
// written with their depth, so a dump grows with the node count alone.
constexpr int kIndentedLevels = 32;

// A game's classes often live in an unnamed namespace; the dump names the
// class alone.
std::string className(const Node* node)
{
    static const std::string unnamed = "(anonymous namespace)::";
    std::string name = readableClassName(typeid(*node));
    for (std::size_t at = name.find(unnamed); at != std::string::npos; at = name.find(unnamed, at))
        name.erase(at, unnamed.size());
    return name;
}

std::string describeNode(const Node* node, int depth)
{
    std::string line(static_cast<std::size_t>(std::min(depth, kIndentedLevels)) * 2, ' ');
    char text[200];
    if (depth > kIndentedLevels) {
        std::snprintf(text, sizeof text, "(depth %d) ", depth);
        line += text;
    }
    line += className(node);
    if (std::strcmp(node->getName(), kUnnamed) != 0)
        std::snprintf(text, sizeof text, " \"%s\"", node->getName());
    else
        std::snprintf(text, sizeof text, " tag %d", node->getTag());
    line += text;
    const Vec2& position = node->getPosition();
    const Vec2 size = node->getContentSize();
    std::snprintf(text, sizeof text, " at (%g, %g) size %gx%g %s z %d actions %d", position.x, position.y, size.x,
                  size.y, node->getVisible() ? "visible" : "hidden", node->getDrawOrder(),
                  node->getActionMgr()->getActionCount());
    line += text;
    return line;
}

} // namespace

std::vector<std::string> describeTree(Node* root)
{
    std::vector<std::string> lines;
    if (root)
        visitPreorder(root, [&](Node* node, int depth, int) { lines.push_back(describeNode(node, depth)); });
    return lines;
}

} // namespace plenko
