// Tables written by the content tool's writer, read back through the store and the rules that look
// rows up, compared field by field with the records kept in tests/fixtures/master/roundtrip_records.txt:
// integers, floats, texts (UTF-8, escapes), nulls, booleans, arrays, nested objects, repeated
// members, rows without some columns and elements that are not objects.
//
// SEVENLANE_WRITE_FIXTURES=1 rewrites the kept records from the current build instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "support/ContentFixture.h"

namespace {

using testsupport::ContentFixture;

const std::string kFixture = std::string(SEVENLANE_TEST_FIXTURES) + "/master/roundtrip_records.txt";

const char* typeName(RecordValue::Type t) {
    switch (t) {
        case RecordValue::Type::NONE: return "none";
        case RecordValue::Type::INTEGER: return "int";
        case RecordValue::Type::FLOAT: return "float";
        case RecordValue::Type::DOUBLE: return "double";
        case RecordValue::Type::BOOLEAN: return "bool";
        case RecordValue::Type::STRING: return "text";
        case RecordValue::Type::VECTOR: return "list";
        case RecordValue::Type::MAP: return "map";
    }
    return "?";
}

// One line per record: its fields in key order as KEY=type:value, floats in hexadecimal, line breaks
// and backslashes in texts escaped.
std::string line(const std::string& what, const Record& r) {
    std::vector<std::string> fields;
    for (const auto& [key, value] : r) {
        std::string v;
        if (value.getType() == RecordValue::Type::FLOAT) {
            char text[48];
            std::snprintf(text, sizeof text, "%a", double(value.asFloat()));
            v = text;
        } else {
            for (char c : value.asString()) {
                if (c == '\n' || c == '\\') v += '\\';
                v += c == '\n' ? 'n' : c;
            }
        }
        fields.push_back(key + "=" + typeName(value.getType()) + ":" + v);
    }
    std::sort(fields.begin(), fields.end());
    std::string out = what + " {";
    for (const std::string& f : fields) out += " " + f;
    return out + " }";
}

const char* kItemTable = R"([{"V":1},
{"ID":1,"NAME":"ジュエル","PRICE":120,"RATE":1.25,"NEG":-7,"BIG":16777217,"EXP":2.5e3,"NOTE":null,"ON":true,
 "OFF":false,"LIST":[1,"a",[2]],"OBJ":{"X":1,"Y":{"Z":[3]}},"EMPTY":"","ESC":"a\"b\\c\n\u00e9"},
{"ID":2,"NAME":"コイン","PRICE":"300","RATE":"0.5","SYSTEM":3},
{"ID":3,"NAME":"first","NAME":"second","ID":"3"},
7,
"text row",
[{"ID":9}],
null,
{},
{"ID":2,"NAME":"later row with a known ID"},
{"ID":4.9,"NAME":"float ID","SYSTEM":3}])";

std::vector<std::string> readBack() {
    DataMaster* master = DataMaster::getInstance();
    std::vector<std::string> lines;
    const RecordList& rows = master->getJson_v2("master_main_item.json");
    lines.push_back("rows " + std::to_string(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) lines.push_back(line("row " + std::to_string(i), rows[i]));
    for (int id : {1, 2, 3, 4, 5, 9, 0})
        lines.push_back(line("getMainItem " + std::to_string(id), master->getMainItem(id)));
    const RecordList system = master->getSubItemDataBySystemId(3);
    lines.push_back("system 3: " + std::to_string(system.size()));
    for (const Record& r : system) lines.push_back(line("system 3", r));
    for (int id : {1, 2, 77}) lines.push_back(line("getCharaData " + std::to_string(id), master->getCharaData(id)));
    return lines;
}

}  // namespace

TEST(MasterRoundTrip, ToolTablesReadBackAsKeptThroughStoreAndRules) {
    ContentFixture content{ContentFixture::Dirs::Fresh};
    ASSERT_TRUE(content.writeTableJson("master_main_item.json", kItemTable));
    ASSERT_TRUE(content.writeTableJson("master_sub_item.json", kItemTable));
    ASSERT_TRUE(content.writeTableJson("master_chara.json", kItemTable));
    const std::vector<std::string> lines = readBack();
    if (std::getenv("SEVENLANE_WRITE_FIXTURES")) {
        std::ofstream out(kFixture);
        for (const std::string& l : lines) out << l << '\n';
        ASSERT_TRUE(out.good()) << kFixture;
        GTEST_SKIP() << "kept records rewritten: " << kFixture;
    }
    std::ifstream in(kFixture);
    ASSERT_TRUE(in.good()) << kFixture;
    std::vector<std::string> kept;
    for (std::string l; std::getline(in, l);) kept.push_back(l);
    ASSERT_GT(kept.size(), 10u);
    EXPECT_EQ(lines, kept);
}
