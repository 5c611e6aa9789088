// The shared record types: one row of master data, player data or a server reply.
#pragma once

#include <vector>

#include "platform/Value.h"

using RecordValue = engine::Value;
using Record = engine::ValueMap;
using RecordList = std::vector<Record>;
using RecordValueList = std::vector<RecordValue>;
