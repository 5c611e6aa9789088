// NodeGameExchangeCharaList: step 2 of the card exchange, the list in which the player chooses the
// owned cards given up for the wanted card. It is the lesson menu's card list in its exchange mode
// (NodeGameLessonCharaList::kExchangeMaterialMode): UR cards only, sorted and filtered by the
// exchange's own choice (DataUser::exchangeList*), chosen into DataUser::exchangeMaterialIds up
// to the wanted card's "EXCHANGE_FLAG", numbered 1, 2, 3 ... by the lowest free number.
//
// Events to the exchange scene: "updateListByLessonSozaiSelect" at once on the decision, then
// "backToLessonBaseFromSozaiSelect" when the list has slid out (the back button only the latter).
// Its idol filter opens the scene's picker in mode 5.
#pragma once

#include "scenes/lesson/NodeGameLessonCharaList.h"

class NodeGameExchangeCharaList : public NodeGameLessonCharaList {
public:
    static NodeGameExchangeCharaList* createWithParent(Base* scene);

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
};
