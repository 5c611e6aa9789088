// The two request lists of the friends screen, twins of one panel: NodeGameRequestedFriendList
// (requests the player received: accept or refuse each) and NodeGameRequestingFriendList (requests
// the player sent: cancel each). Each asks for its list on entering, builds its screen when the
// scene passes on the list's completion, starts sorted by rank (entry 5) and steps its sort 0 to 5.
// A row button asks first (a type-3 question); only its yes, passed on by the scene while the panel
// is visible, sends the action for the "USER_ID" of that row. Back sends "showLeaderCharaImg" and
// the variant's back event.
#pragma once

#include <string>
#include <vector>

#include "net/DataServer.h"
#include "scenes/friend/FriendRows.h"

class NodeGameRequestList : public FriendRowList {
public:
    // One row button: its picture, place, sound, question and the action its yes sends.
    struct RowAction {
        const char* name;
        const char* picture;
        engine::Vec2 at;
        const char* sound;
        const char* title;
        const char* message;
        const char* confirmedEvent;
        void (DataServer::*send)(const std::string&);
    };
    struct Variant {
        const char* panelName;
        const char* header;
        void (DataServer::*request)();
        const char* completionEvent;
        RecordList (DataServer::*listOf)() const;
        std::vector<RowAction> actions;
        float iconSize;
        const char* backEvent;
    };

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void initValues();
    void setUpUiLater() override;

protected:
    explicit NodeGameRequestList(const Variant& variant) : variant_(variant) {}
    void onFirstEnter() override;
    float iconSize() const override { return variant_.iconSize; }
    void addRowButtons(engine::Node* row, const Record& entry, int index) override;

private:
    void onRowAction(const RowAction& action, engine::Ref* sender);
    const Variant& variant_;
};

class NodeGameRequestedFriendList : public NodeGameRequestList {
public:
    NodeGameRequestedFriendList();
    static NodeGameRequestedFriendList* createWithParent(Base* scene);
};

class NodeGameRequestingFriendList : public NodeGameRequestList {
public:
    NodeGameRequestingFriendList();
    static NodeGameRequestingFriendList* createWithParent(Base* scene);
};
