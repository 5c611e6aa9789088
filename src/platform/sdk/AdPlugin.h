// The ad plug-in, headless: inline ad spots registered by publisher, media and spot ids, shown
// with an ad type, alignment codes and icon parameters, and switched visible or hidden. Nothing is
// drawn; every call is recorded and the spots' state can be read back.
#pragma once

#include <string>
#include <vector>

#include "platform/CallLog.h"

namespace engine {

struct AdIconParams {
    int count = -1;
    int layoutWidth = -1;
    int size = -1;
    bool titleShown = true;
    int titleFontSize = -1;
    std::string titleColor = "#FFFFFF";
    int titleOffset = -1;
    bool titleShadowShown = true;
    std::string titleShadowColor = "#000000";
    int titleShadowDx = -1;
    int titleShadowDy = -1;
};

class AdPlugin {
public:
    struct Spot {
        int handle = 0;
        std::string spotId;
        int adType = 0;
        int hAlign = 0;
        int vAlign = 0;
        AdIconParams icon;
        bool visible = true;
    };

    // Registration of an inline spot; false when one of the ids is empty.
    static bool registerInlineSpot(const std::string& publisherId, const std::string& mediaId,
                                   const std::string& spotId);
    // Shows a registered spot; the handle is above 0, or 0 when the spot is not registered.
    static int show(const std::string& spotId, int adType, int hAlign, int vAlign,
                    const AdIconParams& icon = AdIconParams());
    static void setVisibility(int handle, bool visible);
    static bool isVisible(int handle);  // false for an unknown handle

    // Test hooks.
    static std::vector<Spot> spots();  // in the order shown
    static CallLog& log();
    static void resetForTests();
};

}  // namespace engine
