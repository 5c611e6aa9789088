/*
 * Creation goes through createWithInit; everything else is inherited from Node.
 */
#include "platform/NodeGrid.h"

namespace engine {

NodeGrid* NodeGrid::create() { return createWithInit<NodeGrid>(); }

}  // namespace engine
