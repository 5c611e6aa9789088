// The sending side of the data hand-over, four full-screen pages that the other menu and the title
// open one after the other:
//   NodeGameMenuMigration          the hand-over menu: the data guarantee (start it, or show the
//                                  PIN) on the left, the code issue (or why there is none) on the right
//   NodeGameMenuMigrationConfirm   the notes, agreement and the upload of the player database
//   NodeGameMenuMigrationComplete  the issued continue code, copy and OK
//   NodeGameMenuMigrationFinish    the same code over the closing picture; OK leaves for the title
// A page never opens another: it reports the tap to its owner by event name once its nodes have
// slid out, and the owner removes it and makes the next (placing it at (0, 0), z 1).
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "framework/BaseNode.h"

namespace engine {
class Sprite;
}

class NodeGameMenuMigrationPage : public BaseNode {
public:
    // The hand-over lock after data arrived on this device by a hand-over: 7 days.
    static constexpr int kLockSeconds = 604800;

    // The BaseNode init, the visible size, then setUpUi (which slides the page in).
    bool init() override;
    void onEnter() override;
    void initValues() {}
    virtual void setUpUi() = 0;

protected:
    template <class T>
    static T* createFor(Base* owner) {
        T* page = engine::createWithInit<T>();
        if (page) page->ownerBase = owner;
        return page;
    }
    // The full-screen colour layer swallowing every touch, the background when it exists, the
    // header and, for the first two pages, the back button.
    void addFrame(bool withBackButton);
    // A picture in the colour layer, in the right-hand list (unless it is null).
    engine::Sprite* addPicture(const std::string& picture, const engine::Vec2& position, float scale);
    // A picture button alone in its menu, z 3, in the right-hand list.
    void addButton(const std::string& picture, const engine::Vec2& position, std::function<void(engine::Ref*)> onTap);
    // The start positions and the slide-in.
    void slideIn();
    void passToOwner(const std::string& event);
    // Back: ignored while sliding; "backToTopFromMigration".
    void onBack(engine::Ref* sender);
    // The continue-code label and the copy button on a code page's picture.
    void addCodeContent(const std::string& picture);
    // Puts the stored code on the clipboard and tells the player.
    void onCopy(engine::Ref* sender);
};

class NodeGameMenuMigration : public NodeGameMenuMigrationPage {
public:
    static NodeGameMenuMigration* createWithParent(Base* owner) { return createFor<NodeGameMenuMigration>(owner); }
    static NodeGameMenuMigration* create() { return engine::createWithInit<NodeGameMenuMigration>(); }
    void setUpUi() override;
    // "backToTopFromMigration" and "nextFromMigration" go on to the owner; "onDataSavingCancel"
    // (handed over by the owner) gives the buttons back.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void onCancel(engine::Ref* sender);
    void onDataSaving(engine::Ref* sender);
    void onPinCode(engine::Ref* sender);
    void onOK(engine::Ref* sender);
    // The lock message of the right half, for a lock ending at `until` (epoch seconds, local time).
    static std::string lockMessage(time_t until);
    // BaseNode::isPopupOpen is the pop-up flag: set while the data-guarantee question is open
    // and once the issue button has started the exit.
};

class NodeGameMenuMigrationConfirm : public NodeGameMenuMigrationPage {
public:
    static NodeGameMenuMigrationConfirm* createWithParent(Base* owner) {
        return createFor<NodeGameMenuMigrationConfirm>(owner);
    }
    static NodeGameMenuMigrationConfirm* create() { return engine::createWithInit<NodeGameMenuMigrationConfirm>(); }
    void setUpUi() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // Asks for agreement (the owner's pop-up sends "onCofirmYes").
    void onOK(engine::Ref* sender);
    // Called by the owner on "onCofirmYes": the upload, then the slide-out with "completeMigration".
    void onConfirm();
};

class NodeGameMenuMigrationComplete : public NodeGameMenuMigrationPage {
public:
    static NodeGameMenuMigrationComplete* createWithParent(Base* owner) {
        return createFor<NodeGameMenuMigrationComplete>(owner);
    }
    static NodeGameMenuMigrationComplete* create() { return engine::createWithInit<NodeGameMenuMigrationComplete>(); }
    void setUpUi() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onOK(engine::Ref* sender);
};

class NodeGameMenuMigrationFinish : public NodeGameMenuMigrationPage {
public:
    static NodeGameMenuMigrationFinish* createWithParent(Base* owner) {
        return createFor<NodeGameMenuMigrationFinish>(owner);
    }
    static NodeGameMenuMigrationFinish* create() { return engine::createWithInit<NodeGameMenuMigrationFinish>(); }
    void setUpUi() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onOK(engine::Ref* sender);
};
