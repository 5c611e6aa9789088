#include "scenes/lesson/NodeGameLessonPartyPosChange.h"

NodeGameLessonPartyPosChange* NodeGameLessonPartyPosChange::createWithParent(Base* owner) {
    return make<NodeGameLessonPartyPosChange>(owner, "NodeGameLessonPartyPosChange");
}
