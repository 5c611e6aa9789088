// LessonPanelStandIn: the least form of a panel of the lesson scene whose own screen is not built
// yet. It keeps the owner, records that it was made (creations, by class name) and every event and
// operation it is given (receivedEvents), and does nothing else unless its class says so. Each
// panel that derives from it is replaced by its full form in place, under the same class name.
#pragma once

#include <string>
#include <vector>

#include "framework/BaseNode.h"
#include "platform/Ref.h"

class LessonPanelStandIn : public BaseNode {
public:
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onCharaFavorite(bool favorite, int userCharaId) override;

    // The class names of the stand-ins made so far, in order (tests clear it).
    static std::vector<std::string>& creations();

    // Events, then operations as "name()", in the order received.
    std::vector<std::string> receivedEvents;

protected:
    template <class T>
    static T* make(Base* owner, const char* className) {
        T* panel = engine::createWithInit<T>();
        if (!panel) return nullptr;
        panel->ownerBase = owner;
        panel->setName(className);
        creations().push_back(className);
        return panel;
    }
    void record(const std::string& what) { receivedEvents.push_back(what); }
};
