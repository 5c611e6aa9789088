// The link of a mission, panel-mission or banner row ("URL" and "URL_VALUE"): a "URL" whose
// first four characters are "http" opens in the system browser and the screen stays; any other
// "URL" is a scene id (a text that is no number reads 0, the home screen) whose parameter
// "URL_VALUE" goes into DataUser::sceneJumpParam before the switch.
#pragma once

#include <string>

#include "data/Record.h"

namespace jumplink {

// The link opens a web page (the screen stays).
bool opensWeb(const std::string& url);
// Follows the row's link. True when it switched scenes.
bool follow(const Record& row);
// The link is set: "URL" reads neither "0" nor "0.0000000" (nor is empty).
bool isSet(const Record& row);

}  // namespace jumplink
