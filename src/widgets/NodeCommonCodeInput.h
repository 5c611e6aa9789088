// NodeCommonCodeInput: the present-code entry, hosted by Base::showCodeInputPopup (overlay
// 99999981, the panel under tag 1). The player types a code (at most 20 characters, e-mail
// keyboard, done key; the keyboard opens as the panel is built); OK sends it, the return key
// never does.
//
// OK: the trimmed code (Manager::trim); a blank one does nothing. A code whose present is already
// in the box ("EVENT" "CODE", "EVENT_ID" the code, received or not; looked up with bound values)
// shows "合言葉が正しくありません" and sends no request; otherwise the game server is asked
// (DataServer::searchServerPresentCode, "/present/code/"). A refusal is the server client's own
// pop-up and leaves the entry open.
//
// Accepted ("onSearchServerPresentCodeComplete", passed on by the host scene): the present of
// DataServer::getSearchedPresentInfo is kept in the panel as a present-box row (the server's
// texts, STATUS 0, both times now) and written. Only once the row exists does the entry tell
// "プレゼントBOXにプレゼントをお届けしました。" (OK sends "onPresentCodeReceived", on which the
// host closes the entry). The server has used the code up by then, so a write that fails must not
// lose the present: the entry shows "プレゼントの保存に失敗しました。" and its OK sends the same
// completion event again, which the host passes on as before; the panel then writes the kept row
// again (no new request) until it stands.
//
// The close button sends "onCloseCodeInput".
#pragma once

#include "data/Record.h"
#include "platform/EditBox.h"
#include "widgets/HostedPopupPanel.h"

namespace engine {
class Sprite;
}

class NodeCommonCodeInput : public HostedPopupPanel, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kMaxLength = 20;

    static NodeCommonCodeInput* createWithParent(Base* owner);
    static NodeCommonCodeInput* create();
    ~NodeCommonCodeInput() override;
    bool init() override;
    void initValues();
    void setUpUi();
    void onSend(engine::Ref* sender);

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    // ---- members ----
    engine::ui::EditBox* editBox = nullptr;  // child of the frame
    engine::Sprite* frame = nullptr;
    // The accepted present until its row is written (empty otherwise).
    Record keptPresent;

protected:
    void onPanelEvent(const std::string& event) override;

private:
    void storePresent();
    void showMessage(const std::string& message, const std::string& selector);
};
