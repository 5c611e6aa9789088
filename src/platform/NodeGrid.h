// NodeGrid: a node whose children a grid effect may distort (page turns, waves). Headless: nothing
// is drawn, so it is a plain container node; it exists so that screens that hold their content in
// a grid node keep that structure.
#pragma once

#include "platform/Node.h"

namespace engine {

class NodeGrid : public Node {
public:
    static NodeGrid* create();
};

}  // namespace engine
