// The master-data store: finding, decrypting, parsing and caching tables, and the one-file form.
#include "data/master/DataMaster.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Manager.h"
#include "data/master/DataPair.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace {

// One engine-log line naming what could not be read and why.
void logUnreadable(const std::string& what, const char* reason) {
    engine::log("DataMaster: %s unreadable: %s", what.c_str(), reason);
}

// Decrypts a pair and parses the text; false (logged under label) when either step fails.
bool parseDecrypted(const std::string& label, DataPairResult& plain, RecordList& out) {
    if (!plain) {
        logUnreadable(label, dataPairErrorText(plain.error));
        return false;
    }
    // The parse changes plain.text, so the text cannot be parsed a second time. The true leaves
    // out the table's first element.
    if (!DataMaster::parseJsonInPlace(plain.text, true, out)) {
        logUnreadable(label, "text is not valid UTF-8 JSON");
        return false;
    }
    return true;
}

bool decryptAndParse(const std::string& label, const std::string& keyText, std::string&& dataText,
                     RecordList& out) {
    DataPairResult plain = decryptDataPairChecked(keyText, std::move(dataText));
    return parseDecrypted(label, plain, out);
}

}  // namespace

DataMaster* DataMaster::getInstance() {
    // Made on the first call and never deleted, so the cached tables still exist while other
    // static objects are destroyed at exit.
    static DataMaster* instance = new DataMaster();
    return instance;
}

DataMaster::DataMaster() = default;
DataMaster::~DataMaster() = default;

void DataMaster::initialize() {}

DataMaster::CachedTable* DataMaster::cachedTable(const std::string& fileName) {
    auto cached = tableCache.find(fileName);
    if (cached != tableCache.end()) return &cached->second;
    if (missingTables.count(fileName)) return nullptr;

    CachedTable table;
    // The rows are read into a local table that enters the cache only when the whole load
    // succeeds, so a failed read leaves no half-filled entry.
    if (!loadTable(fileName, table.rows)) {
        // Missing and unreadable tables alike are not looked for again until clearCache().
        missingTables.emplace(fileName, RecordList());
        return nullptr;
    }
    // An unordered_map does not move its elements when it grows, so pointers and references handed
    // out earlier survive the loading of further tables.
    return &tableCache.emplace(fileName, std::move(table)).first->second;
}

const RecordList& DataMaster::getJson_v2(const std::string& fileName) {
    static const RecordList kNone;
    const CachedTable* table = cachedTable(fileName);
    return table ? table->rows : kNone;
}

const Record* DataMaster::findRowByInt(const std::string& fileName, const std::string& key, int value) {
    CachedTable* table = cachedTable(fileName);
    if (!table) return nullptr;
    auto index = table->indexes.find(key);
    if (index == table->indexes.end()) {
        std::unordered_map<int, size_t> made;
        made.reserve(table->rows.size());
        // try_emplace keeps the first position for a value: rows reading 5, 7, 5 give {5: 0, 7:
        // 1}, so a lookup of 5 finds row 0. A row without the key reads as 0 and can therefore be
        // the answer for value 0.
        for (size_t i = 0; i < table->rows.size(); ++i) made.try_emplace(records::intOf(table->rows[i], key), i);
        index = table->indexes.emplace(key, std::move(made)).first;
    }
    auto row = index->second.find(value);
    return row == index->second.end() ? nullptr : &table->rows[row->second];
}

Record DataMaster::rowByInt(const std::string& fileName, const std::string& key, int value) {
    const Record* row = findRowByInt(fileName, key, value);
    return row ? *row : Record();
}

// One buffer serves getJson_v2 and every TableRead, with no lock around it, so tables must be
// decrypted on one thread at a time.
std::string& DataMaster::keptText() {
    static std::string text;
    return text;
}

bool DataMaster::decryptTable(const std::string& fileName, std::string& text) {
    auto* files = engine::FileUtils::getInstance();
    std::string path = Manager::getPathServerJson(fileName);
    // Only the file's existence chooses the folder: a downloaded table that fails to decrypt is
    // reported as unreadable, and the packaged copy is not tried.
    if (!files->isFileExist(path)) {
        path = Manager::getPathLocalJson(fileName);
        if (!files->isFileExist(path)) return false;
    }
    // The key file always comes from the folder where the data file was found.
    const std::string keyPath = Manager::strReplace(path, ".json", ".c");
    // Equal paths mean the name held no ".json" to replace; without this test the data file would
    // be read as its own key.
    if (keyPath == path || !files->isFileExist(keyPath)) {
        logUnreadable(fileName, "key file missing");
        return false;
    }
    // The data block is decoded straight from the mapped file, into the memory of the last table's
    // text (the records copy what they keep), so a read faults in no new pages.
    const engine::MappedFile data = files->mapFile(path);
    const std::string keyText = files->getStringFromFile(keyPath);
    // The view points into the mapping, so data must stay alive until this call returns.
    DataPairResult plain =
        decryptMappedDataPair(keyText, data.ok() ? data.view() : std::string_view(), std::move(keptText()));
    if (!plain) {
        logUnreadable(fileName, dataPairErrorText(plain.error));
        // The buffer goes back even after a failure, so one bad table does not cost the next its
        // memory. On success the caller holds it and hands it back through keepForNext.
        keepForNext(std::move(plain.text));
        return false;
    }
    text = std::move(plain.text);
    return true;
}

void DataMaster::keepForNext(std::string&& text) {
    constexpr size_t kKeptTextBytes = 8u << 20;
    // The limit is 8 << 20 = 8,388,608 bytes and tests the capacity, not the length. A larger
    // buffer is left with the caller and freed there, so one huge table does not hold its memory
    // for good.
    if (text.capacity() > kKeptTextBytes) return;
    std::string& kept = keptText();
    kept = std::move(text);
    // clear() drops the characters but in practice keeps the capacity, which is what the next read
    // reuses.
    kept.clear();
}

bool DataMaster::loadTable(const std::string& fileName, RecordList& out) {
    std::string text;
    if (!decryptTable(fileName, text)) return false;
    const bool read = parseJsonInPlace(text, true, out);
    if (!read) logUnreadable(fileName, "text is not valid UTF-8 JSON");
    keepForNext(std::move(text));
    return read;
}

DataMaster::TableRead::TableRead(std::string fileName) : fileName_(std::move(fileName)) {}
DataMaster::TableRead::~TableRead() = default;

// Find runs once and Parse repeats until the parse is over. With 400 rows a step, a plain array of
// 1000 elements takes one step to decrypt and at least three to parse. Calls after the end change
// nothing and answer true.
bool DataMaster::TableRead::step() {
    DataMaster* master = DataMaster::getInstance();
    switch (stage_) {
        case Stage::Find: {
            auto cached = master->tableCache.find(fileName_);
            if (cached != master->tableCache.end()) {
                // A copy, so rows() stays good even if clearCache() runs before the caller is
                // done.
                rows_ = cached->second.rows;
                fromCache_ = true;
                stage_ = Stage::Over;
            } else if (master->missingTables.count(fileName_)) {
                // rows_ stays empty, and the flag makes keep() return early because the name is
                // already remembered.
                fromCache_ = true;
                stage_ = Stage::Over;
            } else {
                std::string text;
                if (decryptTable(fileName_, text)) {
                    parse_ = std::make_unique<PiecewiseParse>(std::move(text), true);
                    stage_ = Stage::Parse;
                } else {
                    missing_ = true;
                    stage_ = Stage::Over;
                }
            }
            break;
        }
        case Stage::Parse:
            if (parse_->step(kStepRows, rows_)) {
                if (parse_->failed()) {
                    logUnreadable(fileName_, "text is not valid UTF-8 JSON");
                    missing_ = true;
                }
                // The text may be taken only now: until the parse is over, the remaining elements
                // are still read from it.
                keepForNext(parse_->takeText());
                parse_.reset();
                stage_ = Stage::Over;
            }
            break;
        case Stage::Over: break;
    }
    return over();
}

void DataMaster::TableRead::keep() {
    // The flag is also set at the end of this method, so a second call does nothing.
    if (!over() || fromCache_) return;
    DataMaster* master = DataMaster::getInstance();
    // A table read meanwhile by getJson_v2 stays as it was read.
    if (missing_) {
        // An entry already in either map wins. Replacing a cached table here would break
        // references that getJson_v2 has handed out, and a name is not added to one map while the
        // other holds it.
        if (!master->tableCache.count(fileName_)) master->missingTables.emplace(fileName_, RecordList());
    } else if (!master->missingTables.count(fileName_)) {
        CachedTable table;
        table.rows = std::move(rows_);
        master->tableCache.emplace(fileName_, std::move(table));
    }
    // Needed for the paths that did not move the rows away, so that rows() is empty after each
    // keep() that gets this far.
    rows_.clear();
    fromCache_ = true;
}

RecordList DataMaster::getLocalJson(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    RecordList out;
    // Empty text returns early and is not logged; only text that fails to parse is.
    if (text.empty()) return out;
    if (!parseJsonInPlace(text, true, out)) logUnreadable(path, "text is not valid UTF-8 JSON");
    return out;
}

char* DataMaster::getCharFromData(const std::string& fileName) {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (full.empty()) return nullptr;
    FILE* file = std::fopen(full.c_str(), "r");
    if (!file) return nullptr;
    std::string bytes;
    char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.append(chunk, n);
    std::fclose(file);
    // malloc, because the caller releases the buffer with free(). The extra byte holds the
    // terminator: a 10-byte file takes 11 bytes, and an empty file gives an empty string, not
    // null.
    char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!buffer) return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return buffer;
}

// The key indexes live inside the cached tables and go with them. Forgetting the missing names
// lets a table that has since been downloaded be found.
void DataMaster::clearCache() {
    tableCache.clear();
    missingTables.clear();
}

RecordList DataMaster::getJson_fromDictionary(const Record& dictionary) {
    RecordList out;
    auto data = dictionary.find("json");
    auto key = dictionary.find("c");
    // Both fields must be present before either iterator is read below.
    if (data == dictionary.end() || key == dictionary.end()) {
        logUnreadable("one-file chart", "\"json\" or \"c\" missing");
        return out;
    }
    // The result can be ignored: after a failed decryption out is still untouched, and a failed
    // parse leaves it empty, so the caller gets an empty list either way.
    decryptAndParse("one-file chart", key->second.asString(), data->second.asString(), out);
    return out;
}

RecordList DataMaster::getLiveScoreData_fromDictionary(const std::string& fileName) {
    DataUser* user = DataUser::getInstance();
    // With the tutorial not ended, step 6 reads the "tutorial/" copy and step 7 the writable one;
    // once it has ended, the step no longer matters.
    const std::string path = (!user->isTutorialEnd && user->tutorialStep < 7)
                                 ? "tutorial/" + fileName
                                 : engine::FileUtils::getInstance()->getWritablePath() + "resource/" + fileName;
    Record dictionary = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    if (dictionary.empty()) {
        logUnreadable(fileName, "no dictionary file");
        return RecordList();
    }
    RecordList out;
    auto data = dictionary.find("json");
    auto key = dictionary.find("c");
    if (data == dictionary.end() || key == dictionary.end()) {
        logUnreadable(fileName, "\"json\" or \"c\" missing");
        return out;
    }
    // The file name serves as the log label here, so a failure names the chart that caused it.
    decryptAndParse(fileName, key->second.asString(), data->second.asString(), out);
    return out;
}
