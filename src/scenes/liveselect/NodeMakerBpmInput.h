// NodeMakerBpmInput: the chart-check tool's BPM entry. The developer types the tempo of the
// chosen chart sheet; a value from 50 to 1000 is stored as the int setting "MAKER_BPM_" + the
// stored "selectedExcel" and the panel reports "onCloseBpmInput" to its scene, any other value
// opens the range message and the entry stays open.
#pragma once

#include <string>

#include "framework/BaseNode.h"
#include "platform/EditBox.h"

namespace engine {
class LayerColor;
class Sprite;
class MenuItemImage;
}  // namespace engine

class NodeMakerBpmInput : public BaseNode, public engine::ui::EditBoxDelegate {
public:
    static constexpr int kMinBpm = 50;
    static constexpr int kMaxBpm = 1000;

    static NodeMakerBpmInput* createWithParent(Base* scene);
    static NodeMakerBpmInput* create();

    void onEnter() override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    void setUpUi();
    // The OK button.
    void onSend(engine::Ref* sender);

    // The leading decimal integer of the text (an optional sign, then digits up to the first
    // other character); 0 without digits, held inside the int range.
    static int bpmFromText(const std::string& text);

    engine::LayerColor* touchLayer = nullptr;
    engine::ui::EditBox* bpmEditBox = nullptr;
    engine::Sprite* frameSprite = nullptr;
    engine::MenuItemImage* sendButton = nullptr;
};
