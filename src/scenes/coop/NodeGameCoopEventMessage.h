// NodeGameCoopEventMessage: the team message board beside the coop home panel. In this form it
// does not listen to the team's board (board state 1): its first load is done at once, so the
// home panel's steps go on, and the end of listening has nothing to detach.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeGameCoopEventMessage : public BaseNode {
public:
    static NodeGameCoopEventMessage* create();
    static NodeGameCoopEventMessage* createWithParent(Base* scene);

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    bool isFirstLoadDone() const { return firstLoadDone; }

    // ---- members ----
    RecordList receivedMessages;
    bool firstLoadDone = true;
    int boardState = 1;
};
