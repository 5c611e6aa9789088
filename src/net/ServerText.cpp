/*
 * Builds JSON request bodies by appending to a string, and copies JSON replies into records. The
 * JsonBody writers go through key(), which places the brace or separator, and str() closes the
 * object. In the other direction readReplyRows() calls readReply() per element, which fills a new
 * record through readReplyKeys().
 */
#include "net/ServerText.h"

#include <cstdlib>

#include "platform/Json11.h"

namespace servertext {

std::string jsonString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    json11::dumpString(text, out);
    return out;
}

void JsonBody::key(const std::string& name) {
    // An empty out_ means no member yet, so the first key opens the brace and later ones get the
    // separator: quoted("a", 5) then text("b", "x") leaves {"a":"5","b":"x" without its closing
    // brace.
    out_ += out_.empty() ? "{" : separator_;
    out_ += jsonString(name);
    out_ += ':';
}

JsonBody& JsonBody::text(const std::string& name, const std::string& value) {
    key(name);
    out_ += jsonString(value);
    return *this;
}

JsonBody& JsonBody::quoted(const std::string& name, long long value) {
    key(name);
    out_ += '"' + std::to_string(value) + '"';
    return *this;
}

JsonBody& JsonBody::number(const std::string& name, long long value) {
    key(name);
    out_ += std::to_string(value);
    return *this;
}

JsonBody& JsonBody::raw(const std::string& name, const std::string& json) {
    key(name);
    out_ += json;
    return *this;
}

JsonBody& JsonBody::quotedFields(const Record& record,
                                 std::initializer_list<std::pair<const char*, const char*>> keysAndColumns) {
    for (const auto& [name, column] : keysAndColumns) quoted(name, intField(record, column));
    return *this;
}

// Closes a copy, so out_ stays open and more members can follow. With no member, out_ lacks even
// the opening brace.
std::string JsonBody::str() const { return out_.empty() ? "{}" : out_ + "}"; }

RecordValue field(const Record& record, const std::string& key) {
    auto it = record.find(key);
    return it == record.end() ? RecordValue() : it->second;
}

int intField(const Record& record, const std::string& key) { return field(record, key).asInt(); }

std::string textField(const Record& record, const std::string& key) {
    auto it = record.find(key);
    return it == record.end() ? std::string() : it->second.asString();
}

void readReplyKeys(const json11::Json& source, const std::vector<ReplyKey>& keys, Record& into) {
    for (const ReplyKey& key : keys) {
        // json11 yields a null value for a missing key and its typed getters fall back to "", 0 or
        // 0.0, so a key absent from the reply overwrites an earlier value in `into`.
        const json11::Json& value = source[key.from ? key.from : key.name];
        if (key.text) {
            into[key.name] = value.string_value();
        } else if (key.real) {
            into[key.name] = value.number_value();
        } else {
            into[key.name] = value.int_value();
        }
    }
}

Record readReply(const json11::Json& source, const std::vector<ReplyKey>& keys) {
    Record out;
    readReplyKeys(source, keys, out);
    return out;
}

RecordList readReplyRows(const json11::Json& array, const std::vector<ReplyKey>& keys) {
    RecordList rows;
    for (const json11::Json& element : array.array_items()) rows.push_back(readReply(element, keys));
    return rows;
}

// The number must fit an int, as C leaves atoi undefined beyond that.
int atoiText(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace servertext
