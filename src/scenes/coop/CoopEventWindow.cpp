#include "scenes/coop/CoopEventWindow.h"

#include "data/Record.h"
#include "data/master/DataMaster.h"

using records::intOf;

namespace {

constexpr int kCoopEvent = 4;

}  // namespace

namespace coopevent {

int runningCoopEventId() {
    const RecordList events = DataMaster::getInstance()->getOpenEventsCompleteFinish();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (intOf(*it, "TYPE") != kCoopEvent) continue;
        if (DataMaster::isInPeriod(*it, 59)) return intOf(*it, "EVENT_ID");
    }
    return 0;
}

}  // namespace coopevent
