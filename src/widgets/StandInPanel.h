// StandInPanel: the shared shape of a panel that the frame hosts before the panel itself is built
// (the news, help, terms, present-code and review panels and the cheer pages). A stand-in keeps what it was opened with, records its creation and every
// event given to it, and, told to close, calls its owner's close operation as the real panel
// does when the player leaves it.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"

class StandInPanel : public BaseNode {
public:
    // The owner's close operation, as a plain function of the owner.
    using CloseOperation = void (*)(Base* owner);

    // The names of the stand-ins created so far, in order (tests read and clear it).
    static std::vector<std::string>& created();

    // The owner's close operation (nothing without an owner).
    void close();
    // Recorded into receivedEvents.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // What the panel was opened with.
    Record data;
    // The event names given to eventFromView, in order.
    std::vector<std::string> receivedEvents;

protected:
    template <class T>
    static T* make(Base* owner, const char* name, CloseOperation closeOperation, Record data = {}) {
        T* panel = engine::createWithInit<T>();
        if (!panel) return nullptr;
        panel->ownerBase = owner;
        panel->data = std::move(data);
        panel->closeOperation_ = closeOperation;
        panel->setName(name);
        created().push_back(name);
        return panel;
    }

private:
    CloseOperation closeOperation_ = nullptr;
};
