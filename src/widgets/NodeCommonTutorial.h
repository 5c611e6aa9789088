// NodeCommonTutorial: the page of the current first-run tutorial step (layout in NodeCommonPage).
// The page is the tutorial settings row of DataUser::tutorialStep and tutorialSubStep, read when
// the page is built on entering through the one reader of that file (DataMaster::
// getTutorialSettings, which the tutorial hub's getTutorialData answers with); a step without a row
// builds nothing, so no backdrop blocks the screen without a button.
//
// Its button plays "se_btn_positive" and sends "onTutorialNext"; at step 8, sub-step 3 a second
// button ("image/tutorial/btn_gacha_again.png") sends "onTutorialResetM". The widget stays after a
// press (each press reports again); its owner removes it or builds the next one. Screens add it
// under the tag 66666666 (kTag) above their content: z-order 999999999 on a scene layer, 5 on a
// panel. Button and picture come from the packaged "image/tutorial/".
#pragma once

#include "widgets/NodeCommonPage.h"

class NodeCommonTutorial : public NodeCommonPage {
public:
    static constexpr int kTag = 66666666;

    // Scene form: reports to the owner scene. The record is not read.
    static NodeCommonTutorial* createWithParent(Base* owner, Record params);
    // Panel form: reports to the owner node only.
    static NodeCommonTutorial* createWithParent(Base* owner, BaseNode* ownerNode, Record params);

    void onEnter() override;

    void initValues();
    void setUpUi();
    void onBtn(engine::Ref* sender);
    void onBtnResetM(engine::Ref* sender);
};
