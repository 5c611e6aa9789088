// The realtime database's tree: paths as segments, what a key and a value may be, and the tree's
// reads and writes by path. Shared by the database (RealtimeDatabase.cpp) and its persisted log
// (PersistedLog.cpp); no thread of its own, no lock: callers keep a tree to one thread at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/rtdb/RealtimeDatabase.h"

namespace engine::dbtree {

using Segments = std::vector<std::string>;

// "a/b//c" -> {"a", "b", "c"}: empty segments are skipped.
Segments split(const std::string& path);
// The first count segments joined by "/".
std::string join(const Segments& segments, size_t count);
std::string join(const Segments& segments);

// A key: 1 to 768 bytes, none of . # $ [ ] / nor control characters.
bool validKey(const std::string& key);
// A value whose keys are valid keys, with finite numbers and no binary part.
bool validValue(const DbValue& value);

// Lists become objects keyed by index, null members vanish, empty objects are absent.
DbValue normalize(const DbValue& value);
// Whether normalize would answer the value unchanged (so a large value need not be copied).
bool isNormal(const DbValue& value);

// The node at the path inside the tree; null when there is none.
const DbValue* nodeAt(const DbValue& tree, const Segments& segments);
// A copy of the node at the path (null when there is none).
DbValue valueAt(const DbValue& tree, const Segments& segments);
// Writes a normalized value at the path: null removes it, and parents left empty go with it.
void setAt(DbValue& tree, const Segments& segments, DbValue value);

}  // namespace engine::dbtree
