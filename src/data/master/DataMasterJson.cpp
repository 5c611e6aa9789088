// JSON text to master records, with rapidjson's event reader: rows are built as the text is read,
// without an intermediate document. Master texts are UTF-8 and their encrypted form carries no
// integrity check, so the text is validated as UTF-8 while it is read: a damaged cipher block turns
// into bytes that are almost never valid UTF-8, and such a table is refused as a whole.
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/master/DataMaster.h"

namespace {

// Member names are short: compared in place rather than through a library call, by fixed-size
// reads from both ends that overlap in the middle (no loop over the characters).
template <size_t Size>
inline bool sameEnds(const char* x, const char* y, size_t n) {
    return std::memcmp(x, y, Size) == 0 && std::memcmp(x + n - Size, y + n - Size, Size) == 0;
}
inline bool sameName(const std::string& a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) return n <= 16 ? sameEnds<8>(x, y, n) : std::memcmp(x, y, n) == 0;
    if (n >= 4) return sameEnds<4>(x, y, n);
    if (n >= 2) return sameEnds<2>(x, y, n);
    return n == 0 || x[0] == y[0];
}

// Depth 0 is the top-level value, depth 1 its children (the rows), depth 2 the members of a row.
// Everything deeper belongs to a member that is an array or an object and reads as empty text.
//
// Rows of one table nearly always carry the same members in the same order, so a row is reserved
// at the previous row's size, and a member whose name stands at the same place in the previous row
// is known to be new in this one (the previous row's names are unique): only a row that departs
// from its predecessor looks its names up.
//
// With keysStay (in-place parsing) a member's name is read where the parser left it in the text;
// otherwise the parser's copy lasts only for the call, and the name is copied.
//
// With the text's length known, the list of rows is sized once, after its first rows, for as many
// rows of their length as the rest of the text would hold (and cut to the rows read when they are
// far fewer), so a large table is not moved from list to ever larger list as it grows.
template <bool keysStay, typename Stream>
class RowBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RowBuilder<keysStay, Stream>> {
public:
    RowBuilder(RecordList& out, bool skipFirst, Stream& stream, size_t textSize)
        : out_(out), skipFirst_(skipFirst), stream_(stream), textSize_(textSize) {}

    // After the whole text: a list sized far beyond the rows read is cut to them.
    void finish() {
        if (out_.capacity() > out_.size() + out_.size() / 4 + kRowsBeforeSizing) out_.shrink_to_fit();
    }

    bool Null() { return member(std::string_view()); }
    bool Bool(bool) { return member(std::string_view()); }
    bool Int(int v) { return member(static_cast<float>(v)); }
    bool Uint(unsigned v) { return member(static_cast<float>(v)); }
    bool Int64(int64_t v) { return member(static_cast<float>(v)); }
    bool Uint64(uint64_t v) { return member(static_cast<float>(v)); }
    bool Double(double v) { return member(static_cast<float>(v)); }
    bool String(const char* s, rapidjson::SizeType n, bool) { return member(std::string_view(s, n)); }

    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (depth_ == 2 && filling_) {
            if constexpr (keysStay) {
                key_ = std::string_view(s, n);
            } else {
                keyCopy_.assign(s, n);
                key_ = keyCopy_;
            }
        }
        return true;
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    // A value begins at the current depth: at depth 1 a new child of the top-level value, a row
    // (empty unless it is an object).
    void beginValue(bool isObject) {
        if (depth_ == 1) beginRow(isObject);
    }
    [[gnu::noinline]] void beginRow(bool isObject) {
        ++children_;
        const bool active = !(skipFirst_ && children_ == 1);
        filling_ = active && isObject;
        previousSize_ = 0;
        if (!active) return;
        if (out_.size() == kRowsBeforeSizing && textSize_ > 0) sizeList();
        out_.emplace_back();
        row_ = &out_.back();
        at_ = 0;
        if (out_.size() > 1) {
            const Record& previous = out_[out_.size() - 2];
            previousNames_ = previous.begin();
            previousSize_ = previous.size();
            row_->reserve(previousSize_);
        }
    }
    // The member named key_ of the current row takes the value made from v.
    template <typename V>
    void setMember(V&& v) {
        if (at_ < previousSize_ && sameName(previousNames_[static_cast<std::ptrdiff_t>(at_)].first, key_)) {
            row_->appendNew(key_, std::forward<V>(v));
            ++at_;
            return;
        }
        setDepartingMember(RecordValue(std::forward<V>(v)));
    }
    // A member not at its place in the previous row: from here on the row's names are looked up.
    [[gnu::noinline]] void setDepartingMember(RecordValue&& v) {
        previousSize_ = 0;
        row_->insert_or_assign(key_, std::move(v));
    }
    template <typename V>
    bool member(V&& v) {
        if (depth_ == 2) {
            if (filling_) setMember(std::forward<V>(v));
        } else {
            beginValue(false);
        }
        return true;
    }
    bool open(bool isObject) {
        if (depth_ == 2) {
            if (filling_) setMember(std::string_view());
        } else {
            beginValue(isObject);
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    // The list sized for the rest of the text at the length of the rows read so far.
    void sizeList() {
        const size_t read = stream_.Tell();
        if (read == 0 || read >= textSize_) return;
        const size_t perRow = read / out_.size() + 1;
        out_.reserve(out_.size() + (textSize_ - read) / perRow + 1);
    }
    static constexpr size_t kRowsBeforeSizing = 8;

    RecordList& out_;
    bool skipFirst_;
    Stream& stream_;
    size_t textSize_;
    size_t depth_ = 0;
    size_t children_ = 0;
    bool filling_ = false;  // the current row is an object whose members are read
    Record* row_ = nullptr;
    // While the current row's members follow the previous row's: the previous row's fields, their
    // number (0 once the row departs from them), and the current row's size (its next place).
    Record::const_iterator previousNames_;
    size_t previousSize_ = 0;
    size_t at_ = 0;
    std::string_view key_;
    std::string keyCopy_;
};

// The rows of the text's elements added to out; false when the text does not parse. With the
// text's whole size the list is sized once from its first rows (and cut back after); a piece of
// a text (textSize 0) only appends.
template <unsigned Flags, typename Stream>
bool appendRows(Stream& stream, bool skipFirst, RecordList& out, size_t textSize = 0) {
    RowBuilder<(Flags & rapidjson::kParseInsituFlag) != 0, Stream> builder(out, skipFirst, stream, textSize);
    rapidjson::Reader reader;
    if (reader.Parse<Flags>(stream, builder).IsError()) return false;
    if (textSize > 0) builder.finish();
    return true;
}

template <unsigned Flags, typename Stream>
bool parseRows(Stream& stream, bool skipFirst, RecordList& out, size_t textSize) {
    out.clear();
    if (!appendRows<Flags>(stream, skipFirst, out, textSize)) {
        out.clear();
        return false;
    }
    return true;
}

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// The text is split where its top-level array separates its elements: the opening bracket, each
// comma outside strings and nested values, the closing bracket. Anything else (another root, an
// empty array or element, a zero byte, text after the array) is left to the whole parse, which
// answers for it as parseJsonInPlace does. The pieces are parsed in place, each between brackets
// written over its separators, so each sees a whole array of its elements: a text that parses
// whole parses in pieces into the same rows, and one that does not fails in some piece.
DataMaster::PiecewiseParse::PiecewiseParse(std::string text, bool skipFirst)
    : text_(std::move(text)), skipFirst_(skipFirst) {
    whole_ = true;
    const char* t = text_.data();
    const size_t n = text_.size();
    size_t i = 0;
    while (i < n && isJsonSpace(t[i])) ++i;
    if (i == n || t[i] != '[') return;
    std::vector<size_t> separators{i};
    int depth = 0;
    bool inString = false;
    bool content = false;  // the current element has more than white space
    for (++i; i < n; ++i) {
        const char c = t[i];
        if (c == '\0') return;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = content = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            content = true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (c == ']' || c == '}') {
            if (c != ']' || !content) return;
            separators.push_back(i);
            break;
        } else if (c == ',' && depth == 0) {
            if (!content) return;
            separators.push_back(i);
            content = false;
        } else if (!isJsonSpace(c)) {
            content = true;
        }
    }
    if (i >= n) return;
    for (++i; i < n; ++i)
        if (!isJsonSpace(t[i])) return;
    separators_ = std::move(separators);
    whole_ = false;
}

DataMaster::PiecewiseParse::~PiecewiseParse() = default;

bool DataMaster::PiecewiseParse::step(size_t rows, RecordList& out) {
    if (over_) return true;
    if (next_ == 0) out.clear();
    over_ = true;
    if (whole_) {
        failed_ = !parseJsonInPlace(text_, skipFirst_, out);
        return true;
    }
    const size_t elements = separators_.size() - 1;
    const size_t to = std::min(elements, next_ + std::max<size_t>(rows, 1));
    text_[separators_[next_]] = '[';
    text_[separators_[to]] = ']';
    rapidjson::InsituStringStream stream(text_.data() + separators_[next_]);
    constexpr unsigned kFlags =
        rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag;
    if (!appendRows<kFlags>(stream, skipFirst_ && next_ == 0, out)) {
        out.clear();
        failed_ = true;
        return true;
    }
    next_ = to;
    over_ = next_ == elements;
    return over_;
}

bool DataMaster::parseJsonInPlace(std::string& text, bool skipFirst, RecordList& out) {
    // In-place parsing needs a NUL-terminated buffer; std::string keeps one after its last
    // character. A zero byte inside the text ends the document there.
    rapidjson::InsituStringStream stream(text.data());
    return parseRows<rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag>(stream, skipFirst, out,
                                                                                           text.size());
}

namespace {

// A copying parse of a text of the length given (0: unknown, the list grows as it goes).
RecordList parseCopying(const char* text, size_t length, bool skipFirst) {
    RecordList out;
    if (!text) return out;
    rapidjson::StringStream stream(text);
    parseRows<rapidjson::kParseValidateEncodingFlag>(stream, skipFirst, out, length);
    return out;
}

}  // namespace

RecordList DataMaster::parseJsonString(const char* text, bool skipFirst) { return parseCopying(text, 0, skipFirst); }

RecordList DataMaster::parseJsonString(const std::string& text, bool skipFirst) {
    return parseCopying(text.c_str(), text.size(), skipFirst);
}
