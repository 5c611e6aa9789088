// What a screen's entry holds while it builds: its reads on one database connection
// (userdb::ReadBatch) and the pictures it misses kept as missing (FileUtils::MissesKept), so a
// picture that every card of a grid asks for is looked up once.
#pragma once

#include "data/user/UserDb.h"
#include "platform/FileUtils.h"

struct EntryScope {
    userdb::ReadBatch reads;
    engine::FileUtils::MissesKept misses;
};
