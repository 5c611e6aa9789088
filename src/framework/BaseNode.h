// BaseNode: the base of every panel and widget. A panel lives inside a scene's main layer (Base),
// reports each user action to its owner by event name (eventFromView / eventParamFromView) and
// slides its parts in and out of the screen (showNodes / hideNodes).
//
// Panels test isAnimating at the top of their tap handlers and ignore taps while a slide runs.
// A panel builds its UI in onFirstEnter, which onEnter calls on the panel's first entry only: a panel
// taken off and put back (or kept while another panel covers it) keeps what it built.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/Geometry.h"
#include "platform/Node.h"
#include "platform/Ref.h"

class Base;

class BaseNode : public engine::Node {
public:
    static constexpr int kHomeButtonTag = 77777777;
    static constexpr int kBadgeMenuTag = 88888875;

    // A plain panel with no content (scenes use them as containers).
    static BaseNode* create();
    // A panel of type T made by create-and-init, with its owner kept (null when init fails).
    template <class T>
    static T* createFor(Base* owner) {
        T* panel = engine::createWithInit<T>();
        if (panel) panel->ownerBase = owner;
        return panel;
    }

    BaseNode();
    ~BaseNode() override;
    bool init() override;
    void onEnter() override;

    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int localZOrder) override;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

    // Reports to this panel (by a child widget, a pop-up it opened, or itself after a slide).
    virtual void eventFromView(const std::string& event, engine::Ref* sender);
    virtual void eventParamFromView(const std::string& event, Record params);
    virtual void onCharaFavorite(bool favorite, int charaId);

    // Records the director's visible size and origin.
    void getSize();

    // The shared press effect: scale to 1.2 and back over 0.08 s each (null is ignored).
    void btnEffect(engine::Node* node);
    // Relative moves by one visible width over 0.2 s; none of them sets a start position.
    void moveInLeft(engine::Node* node);    // by (+width, 0)
    void moveInRight(engine::Node* node);   // by (-width, 0)
    void moveOutLeft(engine::Node* node);   // by (-width, 0)
    void moveOutRight(engine::Node* node);  // by (+width, 0)
    // Puts leftNodes one width to the left and rightNodes one width to the right.
    void setOutPosition();
    // Slides the lists in (out) and 0.2 s later delivers the event to this panel's own
    // eventFromView with a null sender, then clears isAnimating.
    void showNodes(const std::string& event);
    void hideNodes(const std::string& event);

    // A home button on the panel (tag 77777777): "se_btn_positive", then the home screen.
    void showHomeBtnOnNode();
    // The card-badge switch (menu tag 88888875 in contentLayer, button tag 1).
    void showCharaBadgeChangeBtn();
    void onCharaBadge(engine::Ref* sender);

    // ---- members ----
    Base* ownerBase = nullptr;
    bool isAnimating = false;
    bool isPopupOpen = false;
    std::vector<engine::Node*> leftNodes;   // not owned
    std::vector<engine::Node*> rightNodes;  // not owned
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    // The panel's full-screen content layer; removed from its parent when the panel goes.
    engine::Node* contentLayer = nullptr;
    bool isRequesting = false;
    // The panel that opened this one, where there is one.
    BaseNode* parentNode = nullptr;

protected:
    // Called by onEnter after the engine's own entry, on the first entry only.
    virtual void onFirstEnter() {}

private:
    void slide(const std::string& event, bool in);
    void onHomeBtnOnNode(engine::Ref* sender);
    bool entered_ = false;
};
