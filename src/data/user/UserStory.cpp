// Story progress records: the main-story stage status.
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using userdb::UserDb;

Record DataUser::userMainStoryStatus_get(int storyId, int stageId) {
    Record row = UserDb::readRow(
        "SELECT ID,STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userMainStoryStatus "
        "WHERE STORY_ID = ? AND STAGE_ID = ? LIMIT 1",
        {std::to_string(storyId), std::to_string(stageId)});
    if (row.empty()) row["STATUS"] = -1;
    return row;
}

void DataUser::userMainStoryStatus_insert(Record row) {
    UserDb::write(
        "INSERT INTO userMainStoryStatus (ID,STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?,?)",
        UserDb::params(row, {"ID", "STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}
