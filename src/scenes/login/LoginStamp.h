// The landing of a login stamp, shared by the daily login bonus and the login stamp event.
#pragma once

#include <functional>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

namespace loginstamp {

// The steps of a stamp landing on its place: shown, fading in over 0.1 s while it shrinks to scale
// 1 over 0.3 s (easing in), a burst of "particle/game_score.plist" on the host at the stamp's place
// (at z), then three blinks to black and back to its own colour (0.1 s each way). Each duration
// goes through `duration` (a skipped screen shortens them).
std::vector<engine::FiniteTimeAction*> landingSteps(engine::Node* host, engine::Sprite* stamp, int z,
                                                    const std::function<float(float)>& duration);

}  // namespace loginstamp
