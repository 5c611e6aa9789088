#include "scenes/friend/NodeGameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"
#include "scenes/ranking/RankingUserList.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonScrollButton.h"
#include "widgets/NodeCommonSlider.h"

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;
using engine::ui::EditBox;
using records::intOf;
using records::textOf;

namespace {

constexpr float kCellWidth = 270.0f;
constexpr float kCellHeight = 70.0f;
constexpr int kCellsPerColumn = 4;
const Size kPlateSize(240.0f, 50.0f);
const char* const kTextColour = "333333";
const char* const kCountKinds[] = {"clearcount", "fullcombo", "playcount"};
const float kCountRows[] = {147.0f, 87.0f, 28.0f};
const char* const kCountDifficulties[] = {"easy", "normal", "hard", "expert"};

std::string formatInt(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

engine::Color4B textColour(uint8_t alpha) { return Manager::hexToColor(kTextColour, alpha); }

// A label of the badge: left-aligned, vertically centred in a 200 x 30 box.
Label* badgeLabel(engine::Node* parent, Label* label, const std::string& text, const std::string& colour,
                  const Vec2& at) {
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    widgetpictures::addLabel(parent, label, text, colour, TextHAlignment::LEFT, Size(200, 30), at, 3);
    return label;
}

// An edit box of the frame whose own text is hidden (its label shows it) until it is edited.
EditBox* addTextBox(engine::Node* parent, engine::ui::EditBoxDelegate* delegate, const Size& size, int fontSize,
                    int maxLength, const std::string& text, int tag, const Vec2& at, const char* name) {
    EditBox* box = EditBox::create(size, "image/btn_dmy.png");
    box->setPosition(at);
    box->setDelegate(delegate);
    box->setName(name);
    parent->addChild(box);
    box->setFont("font/A-OTF-ShinMGoPro-Medium.otf", fontSize);
    box->setPlaceholderFont("A-OTF-ShinMGoPro-Medium.otf", fontSize == 22 ? 20 : fontSize);
    box->setFontColor(engine::Color4B(255, 255, 255, 0));
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    box->setMaxLength(maxLength);
    box->setText(text);
    box->setTag(tag);
    return box;
}

bool samePlate(const Record& plate, const Record& profile) {
    return intOf(plate, "EVENT_ID") == intOf(profile, "p_eventid") &&
           intOf(plate, "GIRL_ID") == intOf(profile, "p_girlid") &&
           intOf(plate, "PLATE_ID") == intOf(profile, "p_plateid") &&
           intOf(plate, "RANK_NUM") == intOf(profile, "p_ranknum");
}

}  // namespace

NodeGameProfile* NodeGameProfile::createWithParent(Base* owner, Record record) {
    NodeGameProfile* popup = create();
    if (!popup) return nullptr;
    popup->ownerBase = owner;
    popup->targetRecord = std::move(record);
    return popup;
}

NodeGameProfile* NodeGameProfile::create() { return engine::createWithInit<NodeGameProfile>(); }

bool NodeGameProfile::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameProfile");
    return true;
}

void NodeGameProfile::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    userId = textOf(targetRecord, "userid");
    isOwnProfile = userId == textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    DataServer* server = DataServer::getInstance();
    if (isOwnProfile && !AppData::getBool("IS_PROFILE_SEND")) {
        server->postUserProfile();
    } else {
        server->getServerUserProfile(userId);
    }
}

void NodeGameProfile::initValues() {
    plateList = DataUser::getInstance()->userPlateItem_get();
    scrollOffset = 0.0f;
    eventPeriods = RankingUserList::periodTexts();
}

void NodeGameProfile::setUpUi() {
    dimLayer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    Base::addTouchBlocker(dimLayer);
    addChild(dimLayer, 0);
}

// ===================================================================================== content

void NodeGameProfile::setUpUiLater() {
    if (contentBuilt) return;
    contentBuilt = true;
    DataUser* user = DataUser::getInstance();
    const float h = visibleSize.height;
    profileData = DataServer::getInstance()->getUserProfile();
    const int editStatus = intOf(profileData, "editstatus");
    const std::string comment = textOf(profileData, "comment");
    const std::string shownComment = editStatus == 1 || comment.empty() ? kDefaultComment : comment;

    int cardId = intOf(targetRecord, "lcharaid");
    int cardStatus = intOf(targetRecord, "lcharastatus");
    if (isOwnProfile) {
        // The team the player chose, not the one the server knows.
        const Record team = user->userParty_get(user->selectedPartyId);
        const Record card = user->userChara_get(intOf(team, "CHARA_ID_1"));
        cardId = intOf(card, "CHARA_ID");
        cardStatus = intOf(card, "STATUS");
    }

    engine::Sprite* background = widgetpictures::addPicture(
        dimLayer, Manager::getPathServerImage("image/bg/bg9.png"), Vec2::ZERO, 0);
    background->setAnchorPoint(Vec2::ZERO);
    leftNodes.push_back(widgetpictures::addPicture(dimLayer, "image/another/header_profile.png", Vec2(240, 598), 3));
    engine::MenuItemImage* back = widgetpictures::addImageButton(dimLayer, "image/system/btn_back.png", Vec2(50, h - 43),
                                                             3, 0, [this](engine::Ref* s) { onBack(s); });
    back->setName("onBack");
    leftNodes.push_back(back->getParent());
    if (cardId > 0) {
        if (engine::Sprite* card = NodeCommonCharaButton::createCardWithShadow(cardId, cardStatus)) {
            card->setScale(0.825f);
            card->setPosition(270, 280);
            card->setName("leaderCard");
            addChild(card, 0);
            leftNodes.push_back(card);
        }
    }
    frame = widgetpictures::addPicture(dimLayer, "image/another/frame_profile.png", Vec2(832, h - 325), 3);
    frame->setName("frame");
    rightNodes.push_back(frame);

    Label* rank = Manager::getCommonLbl3(42);
    widgetpictures::addLabel(frame, rank, formatInt("%03d", intOf(targetRecord, "userrank")), "ff629d",
                         TextHAlignment::LEFT, Size(240, 55), Vec2(76, 508), 2);
    rank->enableOutline(engine::Color4B(255, 255, 255, 255), 5);
    rank->setName("rank");

    nameLabel = widgetpictures::addLabel(frame, Manager::getCommonLbl(20), textOf(targetRecord, "username"), kTextColour,
                                     TextHAlignment::CENTER, Size(240, 30), Vec2(160, 454), 0);
    nameLabel->setAdditionalKerning(-1);
    nameLabel->setName("nameLabel");
    nameBox = addTextBox(frame, this, Size(320, 50), 22, 10, textOf(targetRecord, "username"), 0, Vec2(328, 474),
                         "nameBox");

    const Vec2 nameButtonAt(436, 473);
    if (isOwnProfile) {
        widgetpictures::addImageButton(frame, "image/another/btn_name_change.png", nameButtonAt, 0, 0,
                                   [this](engine::Ref* s) { onEditName(s); })
            ->setName("onEditName");
    } else if (intOf(profileData, "requestedstatus") == 0 && intOf(profileData, "requestingstatus") == 0) {
        friendRequestButton = widgetpictures::addImageButton(frame, "image/friend/btn_friend_offer.png", nameButtonAt, 0,
                                                         0, [this](engine::Ref* s) { onFriendRequest(s); });
        friendRequestButton->getParent()->setScale(0.8f);
        friendRequestButton->setName("onFriendRequest");
    }

    widgetpictures::addLabel(frame, Manager::getCommonLbl(18), userId, kTextColour, TextHAlignment::CENTER, Size(240, 30),
                         Vec2(162, 392), 0)
        ->setName("userId");
    widgetpictures::addImageButton(frame, "image/another/btn_copy.png", Vec2(436, 414), 0, 0,
                               [this](engine::Ref* s) { onCopy(s); })
        ->setName("onCopy");

    commentLabel = widgetpictures::addLabel(frame, Manager::getCommonLbl(18), shownComment, kTextColour,
                                        TextHAlignment::LEFT, Size(400, 200), Vec2(42, 146), 0);
    commentLabel->setLineHeight(22);
    commentLabel->setLineBreakWithoutSpace(true);
    commentLabel->setName("commentLabel");
    commentBox = addTextBox(frame, this, Size(400, 50), 18, 50, shownComment, 1, Vec2(240, 338), "commentBox");

    const Vec2 commentButtonAt(436, 220);
    if (isOwnProfile) {
        if (editStatus == 0) {
            widgetpictures::addImageButton(frame, "image/another/btn_edit.png", commentButtonAt, 0, 1,
                                       [this](engine::Ref* s) { onEditName(s); })
                ->setName("onEditComment");
        }
    } else {
        reportButton = widgetpictures::addImageButton(frame, "image/another/btn_report.png", commentButtonAt, 0, 0,
                                                  [this](engine::Ref* s) { onReport(s); });
        reportButton->setName("onReport");
        // Another player's texts are only shown.
        nameBox->setEnabled(false);
        commentBox->setEnabled(false);
    }
    drawProfilePlate();

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::string key = std::string(kCountKinds[row]) + kCountDifficulties[column];
            Label* count = Manager::getCommonLbl(16);
            count->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
            widgetpictures::addLabel(frame, count, formatInt("%d", intOf(profileData, key)), kTextColour,
                                 TextHAlignment::CENTER, count->getDimensions(),
                                 Vec2(116.0f * column - 19.0f, kCountRows[row]), 0);
            count->setName(key);
        }
    }

    setOutPosition();
    showNodes("onEndShowNodes");
}

NodeGameProfile::Badge NodeGameProfile::addPlateBadge(engine::Node* parent, const Vec2& centre, int eventId,
                                                      int plateId, int girlId, int rankNum) const {
    Badge badge;
    badge.overlay = widgetpictures::addPicture(parent, Manager::getPathServerPlateBaseImage(eventId, plateId), centre, 3);
    if (badge.overlay->getContentSize().width <= 0) badge.overlay->setContentSize(kPlateSize);
    badge.overlay->setOpacity(0);
    badge.overlay->setName("plateOverlay");
    if (eventId > 0) {
        const std::string picture = Manager::getPathServerImage(
            formatInt("image/chara/icon/info_pic/img_long_idol%d.png", girlId));
        if (engine::FileUtils::getInstance()->isFileExist(picture)) {
            if ((badge.idol = engine::Sprite::create(picture))) {
                badge.idol->setTextureRect(engine::Rect(0, 70, 148, 148));
                badge.idol->setScale(42.0f / badge.idol->getContentSize().width);
                badge.idol->setPosition(25, 25);
                badge.idol->setName("idolIcon");
                badge.overlay->addChild(badge.idol, 3);
            }
        }
    }
    if (girlId > 0) {
        badge.name = badgeLabel(badge.overlay, Manager::getCommonLbl2(12),
                                textOf(DataMaster::getInstance()->getGirlInfo(girlId), "NAME"), "ffffff", Vec2(50, -6));
        badge.name->setName("idolName");
    }
    if (rankNum > 0) {
        badge.rank = badgeLabel(badge.overlay, Manager::getCommonLbl2(20), formatInt("%i", rankNum), "ffffff",
                                Vec2(182, 5));
        badge.rank->enableOutline(Manager::hexToColor("5598f7", 255), 2);
        badge.rank->setName("plateRank");
    }
    if (eventId > 0) {
        const auto period = eventPeriods.find(formatInt("%i", eventId));
        badge.period = badgeLabel(badge.overlay, Manager::getCommonLbl2(12),
                                  period == eventPeriods.end() ? std::string() : period->second, "ff338d",
                                  Vec2(50, 16));
        badge.period->setName("eventPeriod");
    }
    return badge;
}

void NodeGameProfile::drawProfilePlate() {
    const int eventId = intOf(profileData, "p_eventid");
    const int plateId = intOf(profileData, "p_plateid");
    const std::string picture = Manager::getPathServerPlateBaseImage(eventId, plateId);
    const Vec2 at(359, 537);
    if (!plateNode) {
        if (isOwnProfile) {
            plateItem = widgetpictures::addImageButton(frame, picture, at, 0, 0, [this](engine::Ref* s) { onPlate(s); });
            plateItem->setName("onPlate");
            plateNode = plateItem->getParent();
        } else {
            plateNode = widgetpictures::addPicture(frame, picture, at, 0);
            plateNode->setName("plate");
        }
    } else if (plateItem) {
        widgetpictures::setButtonPicture(plateItem, picture);
    }
    // The badge lies over the plate's picture, on the frame.
    if (plateOverlay) plateOverlay->removeFromParent();
    const Badge badge = addPlateBadge(frame, at, eventId, plateId, intOf(profileData, "p_girlid"),
                                      intOf(profileData, "p_ranknum"));
    plateOverlay = badge.overlay;
    idolIcon = badge.idol;
    idolNameLabel = badge.name;
    plateRankLabel = badge.rank;
    eventPeriodLabel = badge.period;
}

// ===================================================================================== events

void NodeGameProfile::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "onGetUserProfileComplete") {
        setUpUiLater();
    } else if (event == "onPostUserProfileComplete") {
        if (!AppData::getBool("IS_PROFILE_SEND")) {
            setUpUiLater();
            AppData::setBool("IS_PROFILE_SEND", true);
        }
    } else if (event == "onBack") {
        // Read before the owner removes the pop-up.
        Base* owner = ownerBase;
        engine::RefPtr<NodeGameProfile> keep(this);
        if (!owner) return;
        owner->closeProfilePopup();
        owner->eventFromView("closeProfilePopup", nullptr);
    } else if (event == "onSlide") {
        if (plateScrollView && plateSlider && scrollableWidth() > 0)
            plateScrollView->scrollToPercentHorizontal(plateSlider->value * 100.0f, 1e-9f, false);
    } else if (event == "onCheckUserRegComplete") {
        // The completion reaches the pop-up from the server client and may also come forwarded by
        // the scene: only the first delivery of a check started here counts.
        if (!regCheckPending) return;
        regCheckPending = false;
        if (editMode != 0 && editMode != 1) return;
        DataUser* user = DataUser::getInstance();
        Record info = user->userInfo_get();
        const char* key = editMode == 1 ? "COMMENT" : "USER_NAME";
        const std::string kept = textOf(info, key);
        info[key] = pendingText;
        if (!user->userInfo_update(info)) {
            // The device kept the old text: so do the box, the label and the server.
            if (EditBox* box = editMode == 1 ? commentBox : nameBox) box->setText(kept);
            if (Label* label = editMode == 1 ? commentLabel : nameLabel) label->setString(kept);
            if (ownerBase) ownerBase->showSaveFailedPopup();
            return;
        }
        if (editMode == 1) {
            DataServer::getInstance()->postUserProfile();
        } else {
            DataServer::getInstance()->postUserInfo();
        }
    }
}

// ===================================================================================== editing

void NodeGameProfile::onEditName(engine::Ref* sender) {
    if (isAnimating) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    EditBox* box = button && button->getTag() == 0 ? nameBox : commentBox;
    if (box) box->openKeyboard();
}

void NodeGameProfile::editBoxEditingDidBegin(EditBox* editBox) {
    editBox->setFontColor(textColour(255));
    if (Label* label = editBox->getTag() == 0 ? nameLabel : commentLabel) label->setVisible(false);
}

void NodeGameProfile::editBoxEditingDidEnd(EditBox* editBox) {
    editBox->setFontColor(textColour(0));
    if (Label* label = editBox->getTag() == 0 ? nameLabel : commentLabel) label->setVisible(true);
}

void NodeGameProfile::editBoxTextChanged(EditBox*, const std::string&) {}

void NodeGameProfile::editBoxReturn(EditBox* editBox) {
    const bool isName = editBox->getTag() == 0;
    const std::string stored = textOf(DataUser::getInstance()->userInfo_get(), isName ? "USER_NAME" : "COMMENT");
    const std::string text = editBox->getText();
    if (text.empty()) {
        editBox->setText(stored);
    } else if (text != stored) {
        editMode = isName ? 0 : 1;
        pendingText = text;
        regCheckPending = true;
        DataServer::getInstance()->checkUserRegWithName(text);
    }
    if (Label* label = isName ? nameLabel : commentLabel) label->setString(editBox->getText());
}

// ===================================================================================== other buttons

void NodeGameProfile::onFriendRequest(engine::Ref*) {
    if (isAnimating) return;
    if (!friendRequestButton || !friendRequestButton->isVisible()) return;
    Manager::playSE("se_btn_positive", true);
    // Hidden at once, whatever the answer.
    friendRequestButton->setVisible(false);
    friendRequestButton->setEnabled(false);
    DataServer::getInstance()->postFriendRequest(userId);
}

void NodeGameProfile::onCopy(engine::Ref*) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    NativeLauncher::nativeLaunch("onClipBoard", userId.c_str(), "", "", 0, 0, 0);
    if (ownerBase)
        ownerBase->showPopup({{"type", 0}, {"title", "ID"}, {"message", "コピーしました"}, {"positiveSelector", ""}});
}

void NodeGameProfile::onReport(engine::Ref*) {
    if (isAnimating) return;
    if (!reportButton || !reportButton->isVisible()) return;
    Manager::playSE("se_btn_positive", true);
    showViolationPopup(textOf(targetRecord, "username"));
}

void NodeGameProfile::showViolationPopup(const std::string& name) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), w, h);
    Base::addTouchBlocker(dim);
    addChild(dim, 999999999, kViolationPopupTag);
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(visibleSize);
    dim->addChild(layer);
    engine::Sprite* picture = widgetpictures::addPicture(layer, "image/system/popup_4.png", Vec2(w / 2, h / 2), 0);
    const Size ps = picture->getContentSize();

    Label* title = widgetpictures::addLabel(picture, Manager::getCommonLbl2(20), "通報", "ffffff", TextHAlignment::LEFT,
                                        Size(ps.width - 64, 30), Vec2(57, ps.height - 54), 0);
    title->enableOutline(Manager::hexToColor("ff5a98", 255), 2);
    title->setName("title");
    Label* message = widgetpictures::addLabel(picture, Manager::getCommonLbl2(20), "「" + name + "」さんを\n通報しますか？",
                                          "2f2f2f", TextHAlignment::LEFT, Size(ps.width - 100, 170), Vec2(54, 0), 0);
    message->setLineHeight(28);
    message->setAdditionalKerning(-0.5f);
    message->setName("message");

    engine::MenuItemImage* no = widgetpictures::addImageButton(layer, "image/system/btn_no.png", Vec2(w / 2 - 120, 130), 2,
                                                           0, [this](engine::Ref*) {
                                                               Manager::playSE("se_btn_negative", true);
                                                               closeViolationPopup();
                                                           });
    no->setName("no");
    no->getParent()->setTag(200);
    engine::MenuItemImage* yes = widgetpictures::addImageButton(
        layer, "image/system/btn_yes.png", Vec2(w / 2 + 120, 130), 2, 0, [this](engine::Ref*) {
            engine::RefPtr<NodeGameProfile> keep(this);
            Manager::playSE("se_btn_positive", true);
            closeViolationPopup();
            DataServer::getInstance()->postViolationReport(userId, 100);
            // Once per opening.
            if (reportButton) {
                reportButton->setVisible(false);
                reportButton->setCallback(nullptr);
            }
        });
    yes->setName("yes");
    yes->getParent()->setTag(200);

    layer->setScale(0.0f);
    layer->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void NodeGameProfile::closeViolationPopup() {
    if (getChildByTag(kViolationPopupTag)) removeChildByTag(kViolationPopupTag);
}

void NodeGameProfile::onBack(engine::Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    hideNodes("onBack");
}

// ===================================================================================== plate picker

float NodeGameProfile::gridWidth(size_t plates) {
    const auto columns = static_cast<float>((plates + kCellsPerColumn - 1) / kCellsPerColumn);
    return std::max(kCellWidth * columns + 10.0f, kPageWidth);
}

float NodeGameProfile::pageFraction(float scrollable, float offset, bool right) {
    const int pages = static_cast<int>(std::ceil(scrollable / kPageWidth));
    const int current = static_cast<int>(static_cast<float>(pages) * offset / scrollable);
    const int target = right ? current + 1 : current - 1;
    const float fraction = kPageWidth * static_cast<float>(target) / scrollable;
    return right ? std::min(fraction, 1.0f) : std::max(fraction, 0.0f);
}

float NodeGameProfile::scrollableWidth() const { return gridWidth(plateList.size()) - kPageWidth; }

void NodeGameProfile::onPlate(engine::Ref*) {
    if (isAnimating || pickerDimLayer) return;
    Manager::playSE("se_btn_positive", true);
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    pickerDimLayer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 200), w, h);
    Base::addTouchBlocker(pickerDimLayer);
    pickerDimLayer->setName("platepicker");
    addChild(pickerDimLayer, 0);
    pickerLayer = engine::Layer::create();
    pickerLayer->setContentSize(visibleSize);
    pickerDimLayer->addChild(pickerLayer);

    widgetpictures::addPicture(pickerLayer, "image/another/header_plate.png", Vec2(240, 598), 3);
    widgetpictures::addImageButton(pickerLayer, "image/system/btn_back.png", Vec2(50, h - 43), 3, 0,
                               [this](engine::Ref* s) { onBackToProfile(s); })
        ->setName("onBackToProfile");
    widgetpictures::addPicture(pickerLayer, "image/another/frame_plate.png", Vec2(w / 2, h / 2 - 40), 0);
    widgetpictures::addImageButton(pickerLayer, "image/system/btn_ok1.png", Vec2(916, 100), 3, 0,
                               [this](engine::Ref* s) { onPlateSave(s); })
        ->setName("onPlateSave");
    setUpList();

    pickerLayer->setScale(0.0f);
    pickerLayer->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void NodeGameProfile::setUpList() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    pageWidth = kPageWidth;
    plateButtons.clear();

    const Size gridSize(gridWidth(plateList.size()), kViewHeight);
    engine::Node* grid = engine::Node::create();
    grid->setContentSize(gridSize);
    grid->setName("plateGrid");
    for (size_t i = 0; i < plateList.size(); ++i) {
        const Record& plate = plateList[i];
        const int eventId = intOf(plate, "EVENT_ID");
        const int plateId = intOf(plate, "PLATE_ID");
        NodeCommonScrollButton* cell = NodeCommonScrollButton::createWithParams(
            Manager::getPathServerPlateBaseImage(eventId, plateId), [this](engine::Ref* s) { onPlateSelected(s); });
        if (!cell) continue;
        cell->setEffectEnable(false);
        cell->setTag(static_cast<int>(i));
        const int column = static_cast<int>(i) / kCellsPerColumn;
        const int row = static_cast<int>(i) % kCellsPerColumn;
        cell->setPosition(135.0f + kCellWidth * column, 245.0f - kCellHeight * row);
        cell->setName("plateCell");
        grid->addChild(cell, 0);
        addPlateBadge(cell, Vec2::ZERO, eventId, plateId, intOf(plate, "GIRL_ID"), intOf(plate, "RANK_NUM"));

        const bool inUse = samePlate(plate, profileData);
        for (const auto& [picture, tag] : {std::pair{"image/another/frame_select.png", kChoiceFrameTag},
                                           std::pair{"image/another/frame_selected.png", kInUseFrameTag}}) {
            engine::Sprite* mark = widgetpictures::addPicture(cell, picture, Vec2::ZERO, 3);
            mark->setTag(tag);
            mark->setVisible(inUse);
        }
        if (inUse) chosenPlate = plate;
        plateButtons.push_back(cell);
    }

    plateScrollView = engine::ui::ScrollView::create();
    plateScrollView->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    plateScrollView->setBounceEnabled(false);
    plateScrollView->setScrollBarEnabled(false);
    plateScrollView->setContentSize(Size(kPageWidth, kViewHeight));
    plateScrollView->setInnerContainerSize(gridSize);
    plateScrollView->setAnchorPoint(Vec2::ZERO);
    const float viewX = (w - kPageWidth) / 2.0f;
    plateScrollView->setPosition(viewX, 168);
    plateScrollView->setName("plateScrollView");
    plateScrollView->addChild(grid, 1, kPlateGridTag);
    plateScrollView->jumpToLeft();
    plateScrollView->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
        if (type == engine::ui::ScrollView::EventType::SCROLLING ||
            type == engine::ui::ScrollView::EventType::CONTAINER_MOVED) {
            syncSliderToList();
        }
    });
    pickerLayer->addChild(plateScrollView, 1);

    // Cells scrolled out of the view still lie beside it: taps there reach none of them.
    for (const float x : {viewX - 400.0f, viewX + kPageWidth + 400.0f}) {
        Label* dot = Manager::getCommonLbl(18);
        dot->setString(".");
        dot->setDimensions(800, 800);
        auto* shield = engine::MenuItemLabel::create(dot, [](engine::Ref*) {});
        engine::Menu* menu = engine::Menu::createWithItem(shield);
        menu->setPosition(x, h / 2);
        menu->setName("shield");
        pickerLayer->addChild(menu, 1);
    }

    plateSlider = NodeCommonSlider::createWithParentNode(this, {{"TYPE", 0},
                                                                {"WIDTH", 800},
                                                                {"HEIGHT", 17},
                                                                {"IMAGE_NAME", "image/another/bar_scroll.png"},
                                                                {"DEFAULT", 0}});
    if (plateSlider) {
        plateSlider->setPosition(166, 52);
        pickerLayer->addChild(plateSlider, 2);
    }
    widgetpictures::addImageButton(pickerLayer, "image/another/btn_left.png", Vec2(80, h / 2 - 40), 3, 0,
                               [this](engine::Ref* s) { onLeft(s); })
        ->setName("onLeft");
    widgetpictures::addImageButton(pickerLayer, "image/another/btn_right.png", Vec2(w - 80, h / 2 - 40), 3, 0,
                               [this](engine::Ref* s) { onRight(s); })
        ->setName("onRight");
}

void NodeGameProfile::syncSliderToList() {
    if (!plateScrollView) return;
    scrollOffset = -plateScrollView->getInnerContainerPosition().x;
    const float scrollable = scrollableWidth();
    if (plateSlider) plateSlider->setValue(scrollable > 0 ? scrollOffset / scrollable : 0.0f);
}

void NodeGameProfile::onPlateSelected(engine::Ref* sender) {
    if (!pickerLayer) return;
    auto* tapped = dynamic_cast<engine::Node*>(sender);
    if (!tapped) return;
    Manager::playSE("se_btn_negative", true);
    for (engine::Node* cell : plateButtons) {
        if (engine::Node* mark = cell->getChildByTag(kChoiceFrameTag)) mark->setVisible(cell->getTag() == tapped->getTag());
    }
    const int index = tapped->getTag();
    if (index < 0 || static_cast<size_t>(index) >= plateList.size()) return;
    Record chosen;
    for (const char* key : {"ID", "EVENT_ID", "GIRL_ID", "PLATE_ID", "RANK_NUM"}) chosen[key] = intOf(plateList[index], key);
    chosenPlate = chosen;
}

void NodeGameProfile::onLeft(engine::Ref* sender) {
    if (!pickerLayer) return;
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    const float scrollable = scrollableWidth();
    if (scrollable <= 0 || !plateScrollView) return;
    plateScrollView->scrollToPercentHorizontal(pageFraction(scrollable, scrollOffset, false) * 100.0f, 0.1f, false);
}

void NodeGameProfile::onRight(engine::Ref* sender) {
    if (!pickerLayer) return;
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    const float scrollable = scrollableWidth();
    if (scrollable <= 0 || !plateScrollView) return;
    plateScrollView->scrollToPercentHorizontal(pageFraction(scrollable, scrollOffset, true) * 100.0f, 0.1f, false);
}

void NodeGameProfile::onPlateSave(engine::Ref*) {
    if (!pickerLayer) return;
    Manager::playSE("se_btn_positive", true);
    if (chosenPlate && !samePlate(*chosenPlate, profileData)) {
        const Record chosen = *chosenPlate;
        const Record before = profileData;
        profileData["p_eventid"] = intOf(chosen, "EVENT_ID");
        profileData["p_girlid"] = intOf(chosen, "GIRL_ID");
        profileData["p_plateid"] = intOf(chosen, "PLATE_ID");
        profileData["p_ranknum"] = intOf(chosen, "RANK_NUM");
        if (DataUser::getInstance()->userEventPlateItem_setActive(intOf(chosen, "ID"))) {
            DataServer::getInstance()->postUserInfo();
            drawProfilePlate();
        } else {
            // The device kept the plate it had: so do the profile and the server.
            profileData = before;
            if (ownerBase) ownerBase->showSaveFailedPopup();
        }
    }
    closePicker();
}

void NodeGameProfile::onBackToProfile(engine::Ref*) {
    if (!pickerLayer) return;
    Manager::playSE("se_btn_negative", true);
    closePicker();
}

void NodeGameProfile::closePicker() {
    if (!pickerLayer || !pickerDimLayer) return;
    engine::Layer* layer = pickerLayer;
    pickerLayer = nullptr;  // closing: its buttons act no more
    layer->stopAllActions();
    layer->runAction(engine::ScaleTo::create(0.1f, 1e-10f));
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this]() {
                                           if (!pickerDimLayer) return;
                                           plateSlider = nullptr;
                                           plateScrollView = nullptr;
                                           plateButtons.clear();
                                           pickerDimLayer->removeFromParent();
                                           pickerDimLayer = nullptr;
                                       })));
}
