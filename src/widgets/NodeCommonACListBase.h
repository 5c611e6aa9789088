// The state shared by the two selection lists (NodeCommonACList, NodeCommonACScrollList): the
// committed and pending choice, the owners that hear the events and the creation record. Events
// always go with a null sender, either to the owning scene or to the owner node.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeCommonACListBase : public BaseNode {
public:
    ~NodeCommonACListBase() override;
    bool init() override;
    void update(float dt) override;
    // Accepts every event and does nothing.
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void initValues();
    // Not open and no slide of the panel base running.
    bool canAction() const;

    // ---- members ----
    int touchIndex = 0;  // the committed choice; read by the owner after the events
    BaseNode* ownerNode = nullptr;  // not owned
    Base* ownerScene = nullptr;     // not owned
    bool isOpen = false;
    bool isBusy = false;
    int listCount = 0;
    float signedMargin = 0.0f;
    float rowHeight = 0.0f;
    int pendingIndex = 0;  // the row chosen, committed when the list has closed
    float panelAnchorY = 0.0f;
    Record params;

protected:
    template <class List>
    static List* make(BaseNode* owner, Record params, Base* scene) {
        auto* list = engine::createWithInit<List>();
        if (!list) return nullptr;
        list->ownerNode = owner;
        list->ownerScene = scene;
        list->params = std::move(params);
        return list;
    }
    // "type" of the creation record.
    int type() const;
    // The event to the owning scene (toScene) or to the owner node; either may be missing.
    void report(const std::string& event, bool toScene);
};
