/*
 * Gives the base listener a callback that re-raises each child it receives as a custom event.
 */
#include "platform/rtdb/DbEventRelay.h"

#include "platform/Director.h"
#include "platform/EventDispatcher.h"

namespace engine {

// The lambda copies eventName before the member initializer moves from it, since bases initialize
// first.
DbChildEventRelay::DbChildEventRelay(std::string eventName, EventDispatcher* dispatcher)
    : DbMainThreadChildListener([name = eventName, dispatcher](const DbSnapshot& snapshot, const std::string&) {
          // Looked up per event, so the director's current dispatcher is used.
          EventDispatcher* d = dispatcher ? dispatcher : Director::getInstance()->getEventDispatcher();
          if (!d) return;
          DbSnapshot copy = snapshot;
          d->dispatchCustomEvent(name, &copy);
      }),
      eventName_(std::move(eventName)) {}

}  // namespace engine
