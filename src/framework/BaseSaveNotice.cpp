// Base: the save-failure notice shared by the steps that write the player's cards, items and
// currencies together.
#include "data/user/UserDb.h"
#include "framework/Base.h"

void Base::showSaveFailedPopup(const std::string& positiveSelector) {
    showPopup({{"type", 0},
               {"title", "保存エラー"},
               {"message", "データを保存できませんでした。\n端末の空き容量をご確認のうえ、\nもう一度お試しください。"},
               {"positiveSelector", positiveSelector}});
}

bool Base::commitOrShowSaveFailed(userdb::Batch& batch, const char* what, const std::string& positiveSelector) {
    if (commitPlayerWrites(batch, what)) return true;
    showSaveFailedPopup(positiveSelector);
    return false;
}
