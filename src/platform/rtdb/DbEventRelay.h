// Turns a database path's added children into an engine custom event: the database thread copies
// each added child, the main thread raises the event by name through the event dispatcher, with a
// pointer to the child's DbSnapshot as the user data (valid only while the event is dispatched; a
// listener copies what it keeps).
//
//     DbChildEventRelay relay("BOARD_MESSAGE");
//     board.addChildListener(&relay);     // ... board.removeChildListener(&relay) before deleting
#pragma once

#include <string>

#include "platform/rtdb/RealtimeDatabase.h"

namespace engine {

class EventDispatcher;

class DbChildEventRelay : public DbMainThreadChildListener {
public:
    // The director's dispatcher when none is given.
    explicit DbChildEventRelay(std::string eventName, EventDispatcher* dispatcher = nullptr);
    const std::string& eventName() const { return eventName_; }

private:
    std::string eventName_;
};

}  // namespace engine
