// NodeGameCoopEventMessage: the team message board beside the coop home panel. When the player
// is entered in a room ("ENTRY" 1 or 2 with a room and a team), it registers the board's column
// table with the store, attaches the store's listener at "message_board" / "<room>_<team>", and
// reads the board once under the scene's loading overlay: its first load is done 0.5 s after that
// read has finished. Otherwise it does not listen (board state 1) and its first load is done at
// once. Every message received while it listens is kept in arrival order (packed, PackedRecords.h:
// a board of many thousand messages holds their texts, not a record of fields each) and reported
// to the scene as "onSetMessageList". "onEndFirebaseDatabaseListen" ends the listening (the panel's
// event listener goes, and the store's listener is detached); so does the panel's leaving the
// running scene, whatever took it away.
//
// The composer (NodeGameCoopEventMessageComposer.cpp) sends one prepared text (fixed messages of
// TYPE 2) to the whole team or to one member of the own team.
//
// The lists (NodeGameCoopEventMessageLists.cpp): four scrolling lists, one shown at a time: 0 the
// notice, 1 the players' messages (kind 999), 2 the automatic ones (every other kind), 3 all. Two
// tabs switch the players' and the automatic messages on and off; the choice is kept in
// "COOP_EVENT_MESSAGE_SHOW" while the battle runs. Every received message becomes a row at the
// bottom of each view it belongs to (older rows move up by the end of the frame's scheduler step)
// with its balloon or text, the sender's name, leader card and the message's age, renewed within
// the minute it changes in. A view's row nodes are made only near the part of it in sight and let
// go far from it (as list views reuse their cells), so a board of many thousand messages holds a
// few dozen rows; one per-frame step places them and renews the ages when the next one is due.
#pragma once

#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/PackedRecords.h"
#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class EventListenerCustom;
class Label;
class MenuItemImage;
class Node;
class Sprite;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeCommonACScrollList;

class NodeGameCoopEventMessage : public BaseNode {
public:
    static constexpr float kFirstLoadDelay = 0.5f;

    static NodeGameCoopEventMessage* create();
    static NodeGameCoopEventMessage* createWithParent(Base* scene);

    ~NodeGameCoopEventMessage() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // CoopEventPhase of the event's period: 9 before the start, 0 until the entry end (second
    // 59 included), 1 until the event end (second 59), -1 after it.
    int checkCurrentOpen() const;
    void initValues();
    void setUpData();
    void setListener();
    // A received message: handed to the main thread, where setListDataDo takes it.
    void setListData(const Record& message);
    void setListDataDo(const Record& message);

    bool isFirstLoadDone() const { return firstLoadDone; }

    // ---- the composer (NodeGameCoopEventMessageComposer.cpp) ----
    void setUpUi();
    void onShowAcList4Message(engine::Ref* sender);
    void onShowAcList4To(engine::Ref* sender);
    void sendMessage(engine::Ref* sender);
    // The entry a choice position designates (count - 1 - position), or -1.
    static int entryOf(int position, size_t count);

    // ---- the lists (NodeGameCoopEventMessageLists.cpp) ----
    static constexpr float kRowWidth = 440.0f;
    static constexpr float kRowHeight = 70.0f;
    static constexpr float kListWidth = 470.0f;
    void setUpList();
    // The tab pictures of the mode, and the mode's list shown (0 the notice; outside 0 to 3 all).
    void onModifyListFromMode(int mode);
    // Tab 1 (tag 1) switches the players' messages, tab 2 the automatic ones; the last kind
    // shown stays on.
    void onModifyList(engine::Ref* sender);
    // The list a mode shows.
    static int listOfMode(int mode);
    // " <age>前" of a message sent at `sent` ("%d時間%d分" from an hour on, else "%d分").
    static std::string ageText(int sent);
    // The clock second at which ageText(sent) next reads differently, seen at `now`.
    static time_t nextAgeChange(int sent, time_t now);
    // The row node made for a view's row (0 the oldest), or null while it is not made.
    engine::Node* rowAt(int view, int index) const;
    // The rows of a view made now.
    size_t madeRows(int view) const;
    // Makes the rows near the part of a view in sight and lets the far ones go, placing them (the
    // per-frame step does it for every view; a tab change for the view it shows).
    void layoutRows(int view);

    // ---- members ----
    PackedRecords receivedMessages;
    bool firstLoadDone = false;
    Record status;
    RecordList roomMembers;
    Record membersById;
    std::string teamKey;
    std::string ownUserId;
    bool sending = false;
    int boardState = 1;
    RecordList preparedTexts;
    RecordList addressees;
    int chosenMessagePosition = -1;
    int chosenAddresseePosition = 0;
    int listMode = 3;
    int phase = -1;
    std::array<engine::ui::ScrollView*, 4> lists{};
    std::array<engine::Node*, 4> listContents{};
    std::array<int, 4> rowCounts{};
    float listHeight = 430.0f;
    float contentHeight = 0.0f;
    engine::MenuItemImage* tabButtons[2] = {nullptr, nullptr};
    engine::Node* container = nullptr;
    engine::Sprite* addresseeFrame = nullptr;
    engine::Sprite* messageFrame = nullptr;
    NodeCommonACScrollList* messageChoice = nullptr;
    engine::Label* messageLabel = nullptr;
    NodeCommonACScrollList* addresseeChoice = nullptr;
    engine::Label* addresseeLabel = nullptr;
    engine::MenuItemImage* sendButton = nullptr;

private:
    bool entered() const;
    void openChoice(bool messages);
    void closeChoice(bool messages);
    void tintSendButton();
    void resetComposer();
    void stopListening();
    void addTabs();
    void addNotice();
    void addRow(int view, size_t message);
    // The once-a-frame step: each view's rows laid out, the ages renewed when one is due.
    void stepRows();
    void renewAges();
    struct MadeRow {
        engine::Node* row = nullptr;  // held by the view's content
        engine::Label* age = nullptr;
        std::string prefix;
        int sent = 0;
    };
    MadeRow makeRow(int view, int index);
    // What a view was laid out for: its scroll, its content's place and its row count.
    struct Laid {
        float innerY = 0, contentY = 0;
        size_t count = 0;
        bool valid = false;
        bool shown = false;
    };
    // Per view, the received messages (positions in receivedMessages) in order of arrival.
    std::array<std::vector<size_t>, 4> viewMessages_{};
    std::array<std::map<int, MadeRow>, 4> madeRows_{};
    std::array<Laid, 4> laid_{};
    // The member record each received message shows in its icon, as it was when the message came
    // (null: the message's own leader card); shared by the messages of one sender.
    std::vector<std::shared_ptr<const Record>> messageMembers_;
    std::unordered_map<std::string, std::shared_ptr<const Record>> memberRecords_;
    time_t ageDue_ = 0;
    engine::EventListenerCustom* receiveListener_ = nullptr;
    bool setUp_ = false;
};
