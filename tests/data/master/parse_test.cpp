/*
 * Feeds small JSON texts to the three ways DataMaster turns a table into a RecordList and pins
 * down what comes out. The first tests fix the value rules through parseJsonString: how numbers,
 * texts, nulls and nested values read, and what counts as a row. The later ones take such results
 * as the reference, comparing parseJsonInPlace with parseJsonString, and PiecewiseParse with
 * parseJsonInPlace. A change to one parser therefore has to be matched in the others.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"

namespace {

using Type = RecordValue::Type;

// Three elements become two rows when the first is skipped; the empty object still counts as a
// row, so row positions follow the positions in the array.
TEST(MasterParse, FirstElementIsSkippedOnlyWhenAsked) {
    const char* text = R"([{"V":1},{"ID":2,"NAME":"a"},{}])";
    RecordList skipped = DataMaster::parseJsonString(text, true);
    ASSERT_EQ(skipped.size(), 2u);
    // A whole number such as 2 is stored as FLOAT, not INTEGER, so code that switches on the type
    // must expect that.
    EXPECT_EQ(skipped[0].at("ID").getType(), Type::FLOAT);
    EXPECT_EQ(skipped[0].at("ID").asFloat(), 2.0f);
    EXPECT_EQ(skipped[0].at("NAME").getType(), Type::STRING);
    EXPECT_EQ(skipped[0].at("NAME").asString(), "a");
    EXPECT_TRUE(skipped[1].empty());

    RecordList all = DataMaster::parseJsonString(std::string(text), false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].at("V").asInt(), 1);
}

TEST(MasterParse, NonScalarAndNonStringValuesReadAsEmptyText) {
    RecordList rows = DataMaster::parseJsonString(
        R"([{"N":null,"T":true,"F":false,"A":[1,[2],{"X":3}],"O":{"Y":[4]},"S":"","K":"x"}])", false);
    ASSERT_EQ(rows.size(), 1u);
    const Record& r = rows[0];
    // Seven is N, T, F, A, O, S and K; flattening the nested X and Y would give more.
    ASSERT_EQ(r.size(), 7u) << "members inside arrays and objects are not columns";
    for (const char* key : {"N", "T", "F", "A", "O", "S"}) {
        EXPECT_EQ(r.at(key).getType(), Type::STRING) << key;
        EXPECT_EQ(r.at(key).asString(), "") << key;
        // Empty text converts to 0, so a null or true column can't be told from a real 0 through
        // asInt().
        EXPECT_EQ(r.at(key).asInt(), 0) << key;
    }
    EXPECT_EQ(r.at("K").asString(), "x");
}

TEST(MasterParse, NumbersAreSinglePrecision) {
    RecordList rows = DataMaster::parseJsonString(
        R"([{"BIG":16777217,"NEG":-1.5,"FRAC":1.9,"HUGE":12345678901234567890,"EXP":2.5e3}])", false);
    ASSERT_EQ(rows.size(), 1u);
    const Record& r = rows[0];
    // 16777217 is 2^24 + 1, the first whole number a float can't hold; it rounds to 16777216, so
    // larger IDs may lose their last digits.
    EXPECT_EQ(r.at("BIG").asFloat(), 16777216.0f);
    EXPECT_EQ(r.at("BIG").asInt(), 16777216);
    // asInt() cuts toward zero: -1.5 gives -1, where rounding down would give -2, and 1.9 gives 1.
    EXPECT_EQ(r.at("NEG").asInt(), -1);
    EXPECT_EQ(r.at("FRAC").asInt(), 1);
    EXPECT_EQ(r.at("FRAC").asFloat(), 1.9f);
    // The type alone is checked, because this value is far beyond the range of int.
    EXPECT_EQ(r.at("HUGE").getType(), Type::FLOAT);
    EXPECT_EQ(r.at("EXP").asInt(), 2500);
}

TEST(MasterParse, RowShapes) {
    // A repeated member keeps its later value; elements that are not objects give empty records.
    RecordList rows = DataMaster::parseJsonString(R"([{"A":1,"A":"two"},3,"s",[{"B":1}],null])", false);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0].at("A").asString(), "two");
    // The object inside the fourth element's array doesn't become a row of its own; B appears
    // nowhere.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_TRUE(rows[i].empty()) << i;
}

TEST(MasterParse, TextWithoutRowsOrNotJsonGivesAnEmptyList) {
    // Two of these are valid tables that hold no rows here: [] and the one whose single element is
    // skipped. The rest have no array at the root or break JSON syntax, as with the leading zero
    // in 01 or the unquoted ID.
    for (const char* text : {"", "   ", "5", "\"x\"", "[]", "[{\"V\":1}]", "[{\"ID\":1},", "[{\"ID\":1}] x",
                             "{\"ID\":", "[{\"ID\":01}]", "[{ID:1}]"}) {
        EXPECT_TRUE(DataMaster::parseJsonString(text, true).empty()) << text;
    }
    EXPECT_TRUE(DataMaster::parseJsonString(static_cast<const char*>(nullptr), true).empty());

    // The text breaks off in its third element, after {"ID":1} was complete. The list must lose
    // both that row and the OLD record it held before the call.
    std::string broken = R"([{"V":1},{"ID":1},{"ID":)";
    RecordList out{Record{{"OLD", RecordValue(1)}}};
    EXPECT_FALSE(DataMaster::parseJsonInPlace(broken, true, out));
    EXPECT_TRUE(out.empty()) << "no partial table";
}

TEST(MasterParse, InPlaceParsingGivesTheSameRecords) {
    std::string text = R"([{"V":1},{"ID":1,"NAME":"日本語\n\"q\"","X":[1,2]},{"ID":2.5}])";
    // The copying parse runs first, while the text is untouched; the in-place parse is handed the
    // string itself and may write into it.
    RecordList copy = DataMaster::parseJsonString(text, true);
    RecordList inPlace;
    ASSERT_TRUE(DataMaster::parseJsonInPlace(text, true, inPlace));
    EXPECT_EQ(inPlace, copy);
    ASSERT_EQ(inPlace.size(), 2u);
    EXPECT_EQ(inPlace[0].at("NAME").asString(), "日本語\n\"q\"");
}

// The list of a large table is sized from its first rows: short rows before long ones, long
// before short, or all alike, every row is read and the list holds little room beyond them.
TEST(MasterParse, ALargeTableReadsEveryRowWhateverItsFirstRowsLengthInAListOfItsSize) {
    const std::string shortRow = R"({"ID":1})";
    const std::string longRow = R"({"ID":2,"NAME":")" + std::string(200, 'n') + R"(","A":1,"B":2,"C":3})";
    struct Case {
        const char* name;
        // The names fit the first case only: shortFirst counts the rows at the front and longThen
        // those after them, and for "long rows first" the loops below swap the row texts.
        int shortFirst, longThen;
    } cases[] = {{"short rows first", 20, 2000}, {"long rows first", 20, 2000}, {"alike", 2000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool longFirst = std::string(c.name) == "long rows first";
        std::string text = R"([{"V":1})";
        for (int i = 0; i < c.shortFirst; ++i) text += "," + (longFirst ? longRow : shortRow);
        for (int i = 0; i < c.longThen; ++i) text += "," + (longFirst ? shortRow : longRow);
        text += "]";
        const size_t rows = static_cast<size_t>(c.shortFirst + c.longThen);
        const RecordList copy = DataMaster::parseJsonString(text, true);
        RecordList inPlace;
        ASSERT_TRUE(DataMaster::parseJsonInPlace(text, true, inPlace));
        ASSERT_EQ(inPlace.size(), rows);
        EXPECT_EQ(inPlace, copy);
        // For 2020 rows the limit is 2020 + 505 + 8 = 2533. A size guessed from the short front
        // rows alone, about 474,000 characters at 9 per row, would reserve room for over 50,000.
        EXPECT_LE(inPlace.capacity(), rows + rows / 4 + 8);
        EXPECT_LE(copy.capacity(), rows + rows / 4 + 8);
    }
}

// The parse in pieces against the whole parse, piece sizes from one element to more than the
// text has: the same rows and the same answer, for texts that split and for those left whole.
TEST(MasterParse, InPiecesGivesWhatTheWholeParseGives) {
    std::string many = "[";
    // The T text holds a comma and closing brackets, so a splitter that ignored quotes would cut
    // rows in the wrong place.
    for (int i = 0; i < 25; ++i) many += std::string(i ? "," : "") + "{\"ID\":" + std::to_string(i) + ",\"T\":\"a,]}\"}";
    many += "]";
    const char* texts[] = {
        R"([{"V":1},{"ID":1,"NAME":"a, [b] {c}","X":[1,{"Y":[2,3]}]},{"ID":2}])",
        R"(  [ {"V":1} ,
             {"Q":"\"],[\\"} , 7, "s", [1,2] , {} ]  )",
        R"([{"V":1}])",
        R"({"V":1,"ID":2})",                           // another root: parsed whole
        R"([])",                                      // no element: parsed whole
        R"([{"V":1},{"ID":1},])",                      // an empty last element
        R"([,{"ID":1}])",                              // an empty first element
        R"([{"V":1},{"ID":1} {"ID":2}])",              // a missing comma
        R"([{"V":1},{"ID":1}] x)",                     // text after the array
        R"([{"V":1},{"ID":1})",                        // no closing bracket
        "[{\"V\":1},{\"ID\":1},{\"N\":\"caf\xE9\"}]",  // not UTF-8 in a later piece
    };
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    all.push_back(std::string(R"([{"V":1},{"ID":1}])") + '\0' + R"([{"ID":3}])");  // a zero byte ends the text
    // Here the zero byte falls inside the second object, so the text before it is unfinished.
    all.push_back(std::string(R"([{"V":1},{"ID":1)") + '\0' + R"(},{"ID":3}])");
    all.push_back(many);
    for (const std::string& text : all) {
        for (bool skipFirst : {true, false}) {
            // A new copy for each run, since the in-place parse gets this string itself and text
            // is needed again below.
            std::string wholeText = text;
            RecordList whole;
            const bool parsed = DataMaster::parseJsonInPlace(wholeText, skipFirst, whole);
            for (size_t rows : {size_t(1), size_t(2), size_t(7), size_t(100)}) {
                SCOPED_TRACE(testing::Message() << text << " skipFirst " << skipFirst << " rows " << rows);
                DataMaster::PiecewiseParse parse(text, skipFirst);
                RecordList pieces = {{{"OLD", 1}}};
                // Starts at 1 because the loop doesn't count the last step, the one that returns
                // true. step() returns true at the end of a failed parse too, so failed() has to
                // tell the two apart.
                int steps = 1;
                while (!parse.step(rows, pieces)) ++steps;
                EXPECT_EQ(!parse.failed(), parsed);
                EXPECT_EQ(pieces, whole);
                EXPECT_TRUE(parse.step(rows, pieces)) << "over stays over";
                // Rounded-up division: 25 elements take 25, 13, 4 and 1 steps for sizes 1, 2, 7
                // and 100. The count is the same with skipFirst, so the skipped element uses up a
                // place in its piece.
                if (text == many) EXPECT_EQ(steps, int((25 + rows - 1) / rows));
            }
        }
    }
}

}  // namespace
