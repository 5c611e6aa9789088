// The continue-code panels of the title, the receiving side of the account hand-over:
//   NodeGameMigrationInput    the code entry (OK, cancel and, after the tutorial, the hand-over menu)
//   NodeGameMigrationConfirm  "take this account over?" once the server accepted the code
//   NodeGameMigrationError    the code was not accepted
// Each panel dims the screen, slides its frame in from the right and reports every tap to the
// title by event name after sliding out (BaseNode::hideNodes); the title removes it. The panels
// send the continue-code request themselves; its answer reaches the title directly.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/BaseNode.h"
#include "platform/EditBox.h"

namespace engine {
class MenuItemImage;
class Sprite;
}  // namespace engine

// The frame the three panels share.
class NodeGameMigrationPanel : public BaseNode {
public:
    static constexpr int kMaxCodeLength = 32;

    // The BaseNode init, the visible size, then setUpUi.
    bool init() override;
    void onEnter() override;
    void initValues() {}
    virtual void setUpUi() = 0;

protected:
    // The dim layer (30, 30, 30, 170) swallowing every touch at priority -1, as the first child,
    // and the frame picture at the centre, in the right-hand list.
    engine::Sprite* addFrame(const std::string& picture);
    // Picture buttons side by side, `padding` apart, centred on the visible width at y, z 3, in
    // the right-hand list.
    using Button = std::pair<std::string, std::function<void(engine::Ref*)>>;
    void addButtonRow(const std::vector<Button>& buttons, float y, float padding);
    // The start positions and the slide-in, which ends in "onEndShowNodes".
    void slideIn();
    // To the owner's eventFromView with a null sender.
    void passToOwner(const std::string& event);
};

class NodeGameMigrationInput : public NodeGameMigrationPanel, public engine::ui::EditBoxDelegate {
public:
    static NodeGameMigrationInput* createWithParent(Base* owner) { return createFor<NodeGameMigrationInput>(owner); }
    static NodeGameMigrationInput* create() { return engine::createWithInit<NodeGameMigrationInput>(); }
    void setUpUi() override;
    // Every event goes on to the owner.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void onCancel(engine::Ref* sender);
    void onOK(engine::Ref* sender);
    void onGotoMigration(engine::Ref* sender);

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    // Null in the "not available" frame.
    engine::ui::EditBox* codeEditBox = nullptr;
    // The hand-over menu button (only after the tutorial).
    engine::MenuItemImage* migrationMenuButton = nullptr;
};

class NodeGameMigrationConfirm : public NodeGameMigrationPanel {
public:
    static NodeGameMigrationConfirm* createWithParent(Base* owner) { return createFor<NodeGameMigrationConfirm>(owner); }
    static NodeGameMigrationConfirm* create() { return engine::createWithInit<NodeGameMigrationConfirm>(); }
    void setUpUi() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void onCancel(engine::Ref* sender);
    void onOK(engine::Ref* sender);
};

class NodeGameMigrationError : public NodeGameMigrationPanel {
public:
    static NodeGameMigrationError* createWithParent(Base* owner) { return createFor<NodeGameMigrationError>(owner); }
    static NodeGameMigrationError* create() { return engine::createWithInit<NodeGameMigrationError>(); }
    void setUpUi() override;
    // Only "backToPopupFromMigration" goes on to the owner.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void onOK(engine::Ref* sender);
};
