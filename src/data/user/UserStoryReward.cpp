// Story rewards: the one-time basic-item reward of a cleared story stage (status 2), paid at once
// and marked received (status 3). One form each for the main, personal and event stories.
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userrows::intOf;

namespace {

constexpr int kClearedNotPaid = 2;
constexpr int kPaid = 3;

bool payStageReward(DataUser* du, Record status, const Record& stage, void (DataUser::*write)(Record)) {
    if (intOf(status, "STATUS") != kClearedNotPaid) return false;
    userdb::Batch batch;  // paid and marked together
    du->addItem(intOf(stage, "REWARD_ITEMID"), intOf(stage, "REWARD_ITEMNUM"));
    status["STATUS"] = kPaid;
    status["SYSTEM_ACCESS_TIME"] = std::to_string(userrows::nowSeconds());
    (du->*write)(status);
    if (batch.commit()) return true;
    du->setUserStatus();  // neither paid nor marked
    return false;
}

}  // namespace

bool DataUser::toReceiveStoryPresent(int storyId, int stageId) {
    const Record status = userMainStoryStatus_get(storyId, stageId);
    if (intOf(status, "STATUS") != kClearedNotPaid) return false;
    return payStageReward(this, status, DataMaster::getInstance()->getMainStory(storyId, stageId),
                          &DataUser::userMainStoryStatus_update);
}

bool DataUser::toReceivePersonalStoryPresent(int girlId, int stageId) {
    const Record status = userPersonalStoryStatus_get(girlId, stageId);
    if (intOf(status, "STATUS") != kClearedNotPaid) return false;
    return payStageReward(this, status, DataMaster::getInstance()->getPersonalStory(girlId, stageId),
                          &DataUser::userPersonalStoryStatus_update);
}

bool DataUser::toReceiveEventStoryPresent(int eventId, int stageId) {
    const Record status = userEventStoryStatus_get(eventId, stageId);
    if (intOf(status, "STATUS") != kClearedNotPaid) return false;
    return payStageReward(this, status, DataMaster::getInstance()->getEventStory(eventId, stageId),
                          &DataUser::userEventStoryStatus_update);
}
