// The realtime database's tree: paths as segments, what a key and a value may be, and the tree's
// reads and writes by path. Shared by the database (RealtimeDatabase.cpp) and its persisted log
// (PersistedLog.cpp); no thread of its own, no lock: callers keep a tree to one thread at a time.
#pragma once

#include <iosfwd>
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
// A value whose keys are valid keys, with finite numbers and no binary part (packed nodes
// allowed when packedAllowed: a value read back from the log).
bool validValue(const DbValue& value, bool packedAllowed = false);

// Lists become objects keyed by index, null members vanish, empty objects are absent.
DbValue normalize(const DbValue& value);
// Whether normalize would answer the value unchanged (so a large value need not be copied).
bool isNormal(const DbValue& value);

// Packed nodes. Below the root, the tree keeps each leaf object (one or more members, every one a
// text, a number or a boolean: a board message) as one binary node holding its MessagePack, a
// third of the parsed object's memory. The tree's own work (setAt, comparing its nodes) takes them
// as they are: a value has one packed form, so two nodes compare equal exactly when their values
// do. Whatever the tree hands out goes through plain(), and dump() writes them as the objects they
// hold, so neither callers nor the file ever see one.
bool isPacked(const DbValue& node);
bool hasPacked(const DbValue& value);
// The object a packed node holds.
DbValue unpack(const DbValue& packed);
// A copy with every packed node unpacked.
DbValue plain(const DbValue& value);
// Packs every leaf object inside the value (the value itself too when self).
void packLeaves(DbValue& value, bool self);
// The value as JSON text, packed nodes as their objects; texts that are not UTF-8 are written with
// the replacement character.
std::string dump(const DbValue& value);
// Parses one line of the log ([[path, value], ...]), packing the leaf objects inside each value
// as they are read; discarded when it does not read.
DbValue parseRecord(const char* begin, const char* end);
// The same from a stream that ends with the line.
DbValue parseRecord(std::istream& in);
// Whether one line of the log, from a stream that ends with it, reads as a record whose writes
// applying would take (the test of parseRecord and of what the log's reader applies), without
// building its values; rootFirst: its first write is the whole tree (a compaction).
bool checkRecord(std::istream& in, bool& rootFirst);

// The node at the path inside the tree, null when there is none. A path that goes into a packed
// node ends in scratch, which then holds that node unpacked.
const DbValue* nodeAt(const DbValue& tree, const Segments& segments, DbValue& scratch);
// A copy of the node at the path, in the tree's form (null when there is none).
DbValue valueAt(const DbValue& tree, const Segments& segments);
// Writes a normalized value at the path: null removes it, and parents left empty go with it.
// Leaf objects are packed.
void setAt(DbValue& tree, const Segments& segments, DbValue value);

}  // namespace engine::dbtree
