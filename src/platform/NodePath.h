// Nodes found by a path of names and tags, for scripts that tap a button without knowing where
// it is drawn.
//
// A path is steps joined by '/': "Top/home_menu/31". A step of digits (an optional '-' first)
// matches a node's tag, any other step its name. Each step searches, depth first in child order,
// the descendants of the node the step before found (the first step those of the root); only
// nodes that are shown (themselves and every parent visible) match.
#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"

namespace engine {

class Node;

// The node at the path under root; null when a step finds nothing or the path is empty or has
// an empty step.
Node* findNodeByPath(Node* root, const std::string& path);
// The centre of the node's content rectangle in world (screen) space.
Vec2 worldCentre(const Node* node);

// A node that makes some of its descendants only when they come near its view (a long list's
// cells) sets a maker: when a step finds no node below a node, the makers of the shown owners at
// or below it are asked in the order they were set, with the step's text, for the descendant it
// names (null when they have none to make). The owner clears its maker before it goes. Main
// thread only.
using ChildMaker = std::function<Node*(const std::string& step)>;
void setChildMaker(const Node* owner, ChildMaker maker);
void clearChildMaker(const Node* owner);

}  // namespace engine
