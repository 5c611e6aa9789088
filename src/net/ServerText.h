// Small text helpers of the game-server client: request bodies written from fixed key orders and
// field reads from records.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/Record.h"
#include "platform/Json11.h"

namespace servertext {

// A JSON string literal of the text, with the characters JSON requires escaped (quote, backslash,
// control characters); other bytes, UTF-8 included, pass unchanged.
std::string jsonString(const std::string& text);

// One JSON object written in the order of the calls, its members joined by the separator ("," by
// default: no blanks; some endpoints join them by ", ").
class JsonBody {
public:
    explicit JsonBody(const char* separator = ",") : separator_(separator) {}
    // "key":"text"
    JsonBody& text(const std::string& key, const std::string& value);
    // "key":"123" (a quoted number)
    JsonBody& quoted(const std::string& key, long long value);
    // "key":123
    JsonBody& number(const std::string& key, long long value);
    // "key":<json> with the JSON text as given (a fragment the caller has built).
    JsonBody& raw(const std::string& key, const std::string& json);
    // One quoted number per pair: the key, and the record's column read as an integer.
    JsonBody& quotedFields(const Record& record,
                           std::initializer_list<std::pair<const char*, const char*>> keysAndColumns);
    std::string str() const;

private:
    void key(const std::string& name);
    const char* separator_;
    std::string out_;
};

// The value under the key; a null value when absent.
RecordValue field(const Record& record, const std::string& key);
// The value as an integer / text; 0 / "" when absent.
int intField(const Record& record, const std::string& key);
std::string textField(const Record& record, const std::string& key);

// One key of a reply as it is kept: an integer key takes a JSON number cut toward zero and 0 for
// anything else (a text, null, a missing key); a text key takes a JSON string and "" for anything
// else; a double key takes a JSON number as it stands and 0.0 for anything else. Keys keep the
// reply's own (lower-case) spelling, or the client's long name for a short reply key (`from`).
struct ReplyKey {
    const char* name;
    bool text = false;
    const char* from = nullptr;  // the reply's key when it is not `name`
    bool real = false;           // a double
};
// An integer kept under `name`, read from the reply's `from`.
constexpr ReplyKey intFrom(const char* name, const char* from) { return {name, false, from}; }
// A double kept under `name`, read from the reply's `from` (the same key when null).
constexpr ReplyKey doubleFrom(const char* name, const char* from = nullptr) { return {name, false, from, true}; }
// Writes every listed key into the record from the object, also when the source is no object
// (every key then reads 0, 0.0 or "").
void readReplyKeys(const json11::Json& source, const std::vector<ReplyKey>& keys, Record& into);
Record readReply(const json11::Json& source, const std::vector<ReplyKey>& keys);
// One record per element of the array, in reply order; a missing member or one that is no array
// gives none, an element that is no object a record of zeros.
RecordList readReplyRows(const json11::Json& array, const std::vector<ReplyKey>& keys);

// C atoi: leading white space, an optional sign, digits up to the first other character.
int atoiText(const std::string& text);

}  // namespace servertext
