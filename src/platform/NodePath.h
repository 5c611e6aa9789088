// Nodes found by a path of names and tags, for scripts that tap a button without knowing where
// it is drawn.
//
// A path is steps joined by '/': "Top/home_menu/31". A step of digits (an optional '-' first)
// matches a node's tag, any other step its name. Each step searches, depth first in child order,
// the descendants of the node the step before found (the first step those of the root); only
// nodes that are shown (themselves and every parent visible) match.
#pragma once

#include <string>

#include "platform/Geometry.h"

namespace engine {

class Node;

// The node at the path under root; null when a step finds nothing or the path is empty or has
// an empty step.
Node* findNodeByPath(Node* root, const std::string& path);
// The centre of the node's content rectangle in world (screen) space.
Vec2 worldCentre(const Node* node);

}  // namespace engine
