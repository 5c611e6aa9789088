/*
 * Keeps ad spots in memory, in one state object shared by the static methods. Registering an id is
 * what lets show hand out a handle, and that handle is then the key for switching and reading
 * visibility. Refused registrations and shows are recorded too, with their false or 0.
 */
#include "platform/sdk/AdPlugin.h"

#include <set>

namespace engine {

namespace {
struct AdState {
    std::set<std::string> registered;
    std::vector<AdPlugin::Spot> spots;
    int nextHandle = 1;
    CallLog log;
};
AdState& st() {
    static AdState s;
    return s;
}
// The pointer goes into the vector itself, so it holds only until show appends a spot or the state
// is reset.
AdPlugin::Spot* findSpot(int handle) {
    for (auto& s : st().spots)
        if (s.handle == handle) return &s;
    return nullptr;
}
}  // namespace

bool AdPlugin::registerInlineSpot(const std::string& publisherId, const std::string& mediaId,
                                  const std::string& spotId) {
    bool ok = !publisherId.empty() && !mediaId.empty() && !spotId.empty();
    st().log.add("registerInlineSpot", {Value(publisherId), Value(mediaId), Value(spotId)}, Value(ok));
    // Only the spot id is kept, so registering it again changes nothing.
    if (ok) st().registered.insert(spotId);
    return ok;
}

int AdPlugin::show(const std::string& spotId, int adType, int hAlign, int vAlign, const AdIconParams& icon) {
    // A refused show uses up no number: registered, unregistered, registered gives 1, 0, 2 after a
    // reset.
    int handle = st().registered.count(spotId) ? st().nextHandle++ : 0;
    st().log.add("show",
                 {Value(spotId), Value(adType), Value(hAlign), Value(vAlign), Value(icon.count),
                  Value(icon.layoutWidth), Value(icon.size), Value(icon.titleShown), Value(icon.titleFontSize),
                  Value(icon.titleColor), Value(icon.titleOffset), Value(icon.titleShadowShown),
                  Value(icon.titleShadowColor), Value(icon.titleShadowDx), Value(icon.titleShadowDy)},
                 Value(handle));
    if (handle) st().spots.push_back(Spot{handle, spotId, adType, hAlign, vAlign, icon, true});
    return handle;
}

void AdPlugin::setVisibility(int handle, bool visible) {
    st().log.add("setVisibility", {Value(handle), Value(visible)});
    // Handle 0 matches no stored spot, so a refused show's result has no effect here.
    if (auto* s = findSpot(handle)) s->visible = visible;
}

bool AdPlugin::isVisible(int handle) {
    auto* s = findSpot(handle);
    return s && s->visible;
}

std::vector<AdPlugin::Spot> AdPlugin::spots() { return st().spots; }

CallLog& AdPlugin::log() { return st().log; }

void AdPlugin::resetForTests() {
    st().registered.clear();
    st().spots.clear();
    st().nextHandle = 1;
    st().log.clear();
}

}  // namespace engine
