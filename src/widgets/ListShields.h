// Touch shields around a scrolling list: a list's cells stay in the node tree when they scroll
// out of the list's window, so two invisible label buttons lie just above and just below the
// window and take the taps there.
#pragma once

#include <string>

#include "platform/Menu.h"

namespace listshields {

// Two menus of one label button "." each (box of twice the width by 800, right and bottom
// aligned, so the dot itself lies off the screen), centred at (width / 2, windowTop + 400) and
// (width / 2, windowBottom - 400), added in that order to the parent at the z-order and named
// name. Each menu swallows the touches on its own button, so two fingers are both taken; a tap
// calls onTap (nothing when it is empty).
void addAround(engine::Node* parent, float width, float windowBottom, float windowTop, int zOrder,
               const std::string& name = "shield", const engine::ccMenuCallback& onTap = nullptr);

}  // namespace listshields
