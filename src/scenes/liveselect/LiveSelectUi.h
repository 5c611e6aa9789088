// Pictures of the live select panels' own: a special song's mark and the attribute icons and
// marks of songs and cards. The pictures, buttons and labels they share with every screen are in
// widgets/WidgetPictures.h.
#pragma once

#include <string>

namespace liveselect {

// The server picture of a special song's mark: its bonus row's icon, or the numbered default
// picture when the row names none.
std::string specialMusicPicture(int kind, const std::string& icon);
// The same for the kind's own bonus row of the master data.
std::string specialMusicPicture(int kind);

// Song and card pictures by attribute ("TYPE": 1 cute, 2 cool, 3 fine).
const char* attributeIcon(int type);    // 0 and any other value: the all-attribute icon
const char* attributeUpMark(int type);  // any other value: the cute mark

}  // namespace liveselect
