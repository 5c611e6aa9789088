/*
 * Gives the selection lists do-nothing defaults and one shared way to send an event to whichever
 * owner is set.
 */
#include "widgets/NodeCommonACListBase.h"

#include "framework/Base.h"

NodeCommonACListBase::~NodeCommonACListBase() {
    ownerNode = nullptr;
    ownerScene = nullptr;
}

bool NodeCommonACListBase::init() { return BaseNode::init(); }

void NodeCommonACListBase::update(float) {}

void NodeCommonACListBase::eventFromView(const std::string&, engine::Ref*) {}

void NodeCommonACListBase::initValues() {}

bool NodeCommonACListBase::canAction() const { return !isOpen && !isAnimating; }

int NodeCommonACListBase::type() const { return records::intOf(params, "type"); }

void NodeCommonACListBase::report(const std::string& event, bool toScene) {
    // The owner may remove this list while handling the event, so the reference keeps it alive
    // until the call returns.
    engine::RefPtr<NodeCommonACListBase> keep(this);
    if (toScene) {
        if (ownerScene) ownerScene->eventFromView(event, nullptr);
    } else if (ownerNode) {
        ownerNode->eventFromView(event, nullptr);
    }
}
