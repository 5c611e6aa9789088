#include "scenes/lesson/NodeGameLessonPartyTop.h"

NodeGameLessonPartyTop* NodeGameLessonPartyTop::createWithParent(Base* owner) {
    return make<NodeGameLessonPartyTop>(owner, "NodeGameLessonPartyTop");
}

void NodeGameLessonPartyTop::updateParty() { record("updateParty()"); }
