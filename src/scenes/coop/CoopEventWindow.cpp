#include "scenes/coop/CoopEventWindow.h"

#include <ctime>

#include "data/Record.h"
#include "data/master/DataMaster.h"
#include "platform/Clock.h"

using records::intOf;

namespace {

constexpr int kCoopEvent = 4;

}  // namespace

namespace coopevent {

int runningCoopEventId() {
    const RecordList events = DataMaster::getInstance()->getOpenEventsCompleteFinish();
    const time_t now = engine::Clock::now();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (intOf(*it, "TYPE") != kCoopEvent) continue;
        if (DataMaster::getPeriodTime(*it, "START_", 0) <= now && now <= DataMaster::getPeriodTime(*it, "END_", 59)) return intOf(*it, "EVENT_ID");
    }
    return 0;
}

}  // namespace coopevent
