// Touch shields around a scrolling list: a list's cells stay in the node tree when they scroll
// out of the list's window, so two invisible label buttons lie just above and just below the
// window and take the taps there.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace listshields {

// Two menus of one label button "." each (box of twice the width by 800, right and bottom
// aligned) whose tap does nothing, centred at (width / 2, windowTop + 400) and
// (width / 2, windowBottom - 400), added to the parent at the z-order.
void addAround(engine::Node* parent, float width, float windowBottom, float windowTop, int zOrder);

}  // namespace listshields
