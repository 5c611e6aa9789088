#include "platform/rtdb/DbTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>

namespace engine::dbtree {

Segments split(const std::string& path) {
    Segments out;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string join(const Segments& s, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < s.size(); ++i) {
        if (i) out += '/';
        out += s[i];
    }
    return out;
}

std::string join(const Segments& s) { return join(s, s.size()); }

bool validKey(const std::string& k) {
    if (k.empty() || k.size() > 768) return false;
    for (unsigned char c : k)
        if (c == '.' || c == '#' || c == '$' || c == '[' || c == ']' || c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

namespace {

// The subtype that marks a binary node as a packed object.
constexpr std::uint64_t kPackedSubtype = 0x70;

bool scalar(const DbValue& v) { return v.is_string() || v.is_number() || v.is_boolean(); }

bool finite(const DbValue& v) {
    if (!v.is_number_float()) return true;
    const double d = v.get<double>();
    return d == d && d != 1.0 / 0.0 && d != -1.0 / 0.0;
}

// An object to keep packed: members, every one a valid key and a finite text, number or boolean.
bool packable(const DbValue& v) {
    if (!v.is_object() || v.empty()) return false;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (!scalar(it.value()) || !finite(it.value()) || !validKey(it.key())) return false;
    return true;
}

DbValue pack(const DbValue& object) {
    std::vector<std::uint8_t> bytes = DbValue::to_msgpack(object);
    bytes.shrink_to_fit();
    return DbValue::binary(std::move(bytes), kPackedSubtype);
}

std::string dumpOf(const DbValue& v) { return v.dump(-1, ' ', false, DbValue::error_handler_t::replace); }

void dumpTo(const DbValue& v, std::string& out) {
    if (isPacked(v)) {
        out += dumpOf(unpack(v));
    } else if (v.is_object() && hasPacked(v)) {
        out += '{';
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it != v.begin()) out += ',';
            out += dumpOf(DbValue(it.key()));
            out += ':';
            dumpTo(it.value(), out);
        }
        out += '}';
    } else {
        out += dumpOf(v);
    }
}

}  // namespace

bool validValue(const DbValue& v, bool packedAllowed) {
    if (isPacked(v)) return packedAllowed;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (!validKey(it.key()) || !validValue(it.value(), packedAllowed)) return false;
    } else if (v.is_array()) {
        for (const auto& e : v)
            if (!validValue(e, packedAllowed)) return false;
    } else if (!finite(v)) {
        return false;
    }
    return !v.is_binary() && !v.is_discarded();
}

bool isPacked(const DbValue& v) {
    return v.is_binary() && v.get_binary().has_subtype() && v.get_binary().subtype() == kPackedSubtype;
}

bool hasPacked(const DbValue& v) {
    if (isPacked(v)) return true;
    if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it)
            if (hasPacked(it.value())) return true;
    return false;
}

DbValue unpack(const DbValue& packed) { return DbValue::from_msgpack(packed.get_binary(), true, false); }

DbValue plain(const DbValue& v) {
    if (isPacked(v)) return unpack(v);
    if (!v.is_object() || !hasPacked(v)) return v;
    DbValue out = DbValue::object();
    for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = plain(it.value());
    return out;
}

void packLeaves(DbValue& v, bool self) {
    if (!v.is_object()) return;
    if (self && packable(v)) {
        v = pack(v);
        return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) packLeaves(it.value(), true);
}

std::string dump(const DbValue& v) {
    std::string out;
    dumpTo(v, out);
    return out;
}

namespace {

// Builds the value of a line of the log ([[path, value], ...]) as the JSON library's own builder
// does, packing each leaf object below the written values (which stand at depth 2) as soon as it
// is read, so that a compaction of the whole tree is never held parsed all at once.
class PackingBuilder {
public:
    using string_t = DbValue::string_t;

    bool null() { return add(DbValue()); }
    bool boolean(bool v) { return add(DbValue(v)); }
    bool number_integer(DbValue::number_integer_t v) { return add(DbValue(v)); }
    bool number_unsigned(DbValue::number_unsigned_t v) { return add(DbValue(v)); }
    bool number_float(DbValue::number_float_t v, const string_t&) { return add(DbValue(v)); }
    bool string(string_t& v) { return add(DbValue(std::move(v))); }
    bool binary(DbValue::binary_t& v) { return add(DbValue::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(DbValue::object()); }
    bool key(string_t& k) {
        element_ = &stack_.back()->operator[](std::move(k));
        return true;
    }
    bool end_object() {
        if (stack_.size() > 3 && packable(*stack_.back())) *stack_.back() = pack(*stack_.back());
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(DbValue::array()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    DbValue result;

private:
    // The value's place: the root, the end of the open list, or the member just keyed.
    DbValue* place() {
        if (stack_.empty()) return &result;
        if (stack_.back()->is_array()) {
            stack_.back()->push_back(DbValue());
            return &stack_.back()->back();
        }
        return element_;
    }
    bool add(DbValue v) {
        *place() = std::move(v);
        return true;
    }
    bool open(DbValue container) {
        DbValue* at = place();
        *at = std::move(container);
        stack_.push_back(at);
        return true;
    }

    std::vector<DbValue*> stack_;
    DbValue* element_ = nullptr;
};

}  // namespace

DbValue parseRecord(const char* begin, const char* end) {
    PackingBuilder builder;
    if (!DbValue::sax_parse(begin, end, &builder)) return DbValue(DbValue::value_t::discarded);
    return std::move(builder.result);
}

DbValue parseRecord(std::istream& in) {
    PackingBuilder builder;
    if (!DbValue::sax_parse(in, &builder)) return DbValue(DbValue::value_t::discarded);
    return std::move(builder.result);
}

namespace {

// Walks a line of the log ([[path, value], ...]) as the JSON library's reader reads it, holding
// nothing of it but where it is: a list of pairs, each a path of valid keys and one value whose
// keys are valid keys and whose numbers are finite (no binary part: text has none).
class RecordChecker {
public:
    using string_t = DbValue::string_t;

    bool null() { return element(false); }
    bool boolean(bool) { return element(false); }
    bool number_integer(DbValue::number_integer_t) { return element(false); }
    bool number_unsigned(DbValue::number_unsigned_t) { return element(false); }
    bool number_float(DbValue::number_float_t v, const string_t&) { return std::isfinite(v) && element(false); }
    bool string(string_t& v) {
        if (depth_ == 2 && index_ == 0) {
            const Segments segs = split(v);
            if (!std::all_of(segs.begin(), segs.end(), validKey)) return false;
            if (pairs_ == 1) rootFirst = v.empty();
        }
        return element(true);
    }
    bool binary(DbValue::binary_t&) { return false; }
    bool start_object(std::size_t) {
        if (!element(false)) return false;
        ++depth_;
        return true;
    }
    bool key(string_t& k) { return validKey(k); }
    bool end_object() {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) {
        if (depth_ == 1) {
            index_ = 0;
            ++pairs_;
        } else if (depth_ > 1 && !element(false)) {
            return false;
        }
        ++depth_;
        return true;
    }
    bool end_array() {
        if (depth_ == 2 && index_ != 2) return false;  // a pair is a path and a value
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool rootFirst = false;

private:
    // A value that is not a list opening the record or a pair: inside a pair its path (a text)
    // then its value, nothing more; deeper, a part of the value.
    bool element(bool isText) {
        if (depth_ < 2) return false;
        if (depth_ > 2) return true;
        const size_t at = index_++;
        return at == 0 ? isText : at == 1;
    }

    size_t depth_ = 0;  // 1 inside the record, 2 inside a pair, deeper inside its value
    size_t index_ = 0;  // the elements of the current pair so far
    size_t pairs_ = 0;
};

}  // namespace

bool checkRecord(std::istream& in, bool& rootFirst) {
    RecordChecker checker;
    rootFirst = false;
    if (!DbValue::sax_parse(in, &checker)) return false;
    rootFirst = checker.rootFirst;
    return true;
}

DbValue normalize(const DbValue& v) {
    if (v.is_array()) {
        DbValue out = DbValue::object();
        for (size_t i = 0; i < v.size(); ++i) {
            DbValue e = normalize(v[i]);
            if (!e.is_null()) out[std::to_string(i)] = std::move(e);
        }
        return out.empty() ? DbValue() : out;
    }
    if (v.is_object()) {
        DbValue out = DbValue::object();
        for (auto it = v.begin(); it != v.end(); ++it) {
            DbValue e = normalize(it.value());
            if (!e.is_null()) out[it.key()] = std::move(e);
        }
        return out.empty() ? DbValue() : out;
    }
    return v;
}

bool isNormal(const DbValue& v) {
    if (v.is_array()) return false;
    if (!v.is_object()) return true;
    if (v.empty()) return false;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.value().is_null() || !isNormal(it.value())) return false;
    return true;
}

const DbValue* nodeAt(const DbValue& tree, const Segments& segs, DbValue& scratch) {
    const DbValue* cur = &tree;
    for (const auto& s : segs) {
        if (isPacked(*cur)) {
            scratch = unpack(*cur);  // a leaf: what lies below is in it
            cur = &scratch;
        }
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(s);
        if (it == cur->end()) return nullptr;
        cur = &*it;
    }
    return cur;
}

DbValue valueAt(const DbValue& tree, const Segments& segs) {
    DbValue scratch;
    const DbValue* node = nodeAt(tree, segs, scratch);
    return node ? *node : DbValue();
}

void setAt(DbValue& tree, const Segments& segs, DbValue value) {
    packLeaves(value, !segs.empty());
    if (segs.empty()) {
        tree = std::move(value);
        return;
    }
    const bool removal = value.is_null();
    // The nodes from the root to the written one's parent, unpacked where the path goes into a
    // packed one; each is packed again afterwards if it is a leaf then.
    std::vector<DbValue*> chain{&tree};
    auto repack = [&chain](size_t alive) {
        for (size_t i = alive; i > 0; --i)
            if (packable(*chain[i])) *chain[i] = pack(*chain[i]);
    };
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
        DbValue* cur = chain.back();
        if (isPacked(*cur)) *cur = unpack(*cur);
        if (removal && (!cur->is_object() || !cur->contains(segs[i]))) return repack(chain.size() - 1);
        if (!cur->is_object()) *cur = DbValue::object();
        chain.push_back(&(*cur)[segs[i]]);
    }
    DbValue* parent = chain.back();
    if (isPacked(*parent)) *parent = unpack(*parent);
    if (!removal) {
        if (!parent->is_object()) *parent = DbValue::object();
        (*parent)[segs.back()] = std::move(value);
        return repack(chain.size() - 1);
    }
    if (!parent->is_object()) return repack(chain.size() - 1);
    parent->erase(segs.back());
    // Parents left empty go; the nodes above the first kept one are as they were.
    size_t alive = chain.size() - 1;
    for (; alive > 0 && chain[alive]->is_object() && chain[alive]->empty(); --alive)
        chain[alive - 1]->erase(segs[alive - 1]);
    if (tree.is_object() && tree.empty()) tree = DbValue();
    repack(alive);
}

}  // namespace engine::dbtree
