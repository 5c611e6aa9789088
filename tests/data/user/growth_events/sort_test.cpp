// Record sorting: the stable sort by one key, the guest order before a live, and the proof that
// the sort gives exactly the order of the selection by repeated extraction it replaces.
#include <random>

#include "GrowthFixture.h"

namespace growthtest {
namespace {

// The selection by repeated extraction: scan the rest in order, take the first record strictly
// smaller (ascending) or greater (descending) than everything before it in the scan.
RecordList selectionSort(RecordList records, const std::string& key, bool ascending) {
    RecordList out;
    while (!records.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < records.size(); ++i) {
            const int v = records[i][key].asInt();
            const int b = records[best][key].asInt();
            if (ascending ? v < b : v > b) best = i;
        }
        out.push_back(records[best]);
        records.erase(records.begin() + static_cast<long>(best));
    }
    return out;
}

Record tagged(const std::string& tag, int value) { return {{"TAG", tag}, {"V", std::to_string(value)}}; }

std::vector<std::string> tags(const RecordList& list) {
    std::vector<std::string> out;
    for (const Record& r : list) out.push_back(r.at("TAG").asString());
    return out;
}

// Fresh directories and player object; no database is needed.
class SortTest : public PlayerDbTest {};

TEST_F(SortTest, SortDataIsStableInBothDirections) {
    const RecordList list = {tagged("5a", 5), tagged("3", 3), tagged("5b", 5), tagged("1", 1)};
    EXPECT_EQ(tags(du()->sortData(list, "V", true)), (std::vector<std::string>{"1", "3", "5a", "5b"}));
    EXPECT_EQ(tags(du()->sortData(list, "V", false)), (std::vector<std::string>{"5a", "5b", "3", "1"}));
    EXPECT_TRUE(du()->sortData(RecordList(), "V", true).empty());
}

TEST_F(SortTest, SortDataEqualsTheSelectionOnRandomListsWithTies) {
    std::mt19937 random(20240510);
    for (int trial = 0; trial < 400; ++trial) {
        const int size = static_cast<int>(random() % 80);
        const int spread = 1 + static_cast<int>(random() % 6);  // few distinct values: many ties
        RecordList list;
        for (int i = 0; i < size; ++i) {
            list.push_back(tagged(std::to_string(i), static_cast<int>(random() % spread) - spread / 2));
        }
        for (bool ascending : {true, false}) {
            ASSERT_EQ(tags(du()->sortData(list, "V", ascending)), tags(selectionSort(list, "V", ascending)))
                << "trial " << trial << (ascending ? " ascending" : " descending");
        }
    }
}

Record guest(const std::string& tag, int friendType, int type, int total) {
    return {{"TAG", tag}, {"FRIEND_TYPE", friendType}, {"TYPE", std::to_string(type)},
            {"LEADER_CHARA_TOTAL", std::to_string(total)}};
}

TEST_F(SortTest, GuestOrderPutsBestFriendsFirstThenTheSongsAttributeGroup) {
    const RecordList guests = {guest("A", 0, 1, 500), guest("B1", 1, 3, 100), guest("C", 0, 2, 900),
                               guest("D", 0, 3, 700), guest("B2", 1, 1, 999), guest("E", 0, 1, 800),
                               guest("Z", 0, 0, 1000)};
    struct Case {
        int musicType;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {3, {"B1", "B2", "D", "E", "A", "C"}},
        {2, {"B1", "B2", "C", "E", "A", "D"}},
        {1, {"B1", "B2", "E", "A", "C", "D"}},
        {7, {"B1", "B2", "E", "A", "C", "D"}},
        {0, {"B1", "B2", "Z", "C", "E", "D", "A"}},  // no grouping; TYPE 0 kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tags(du()->customSortData(guests, c.musicType)), c.order) << "music type " << c.musicType;
    }
}

// A list handed over (moved in) sorts exactly as a kept one, and a kept list is left as it was.
TEST_F(SortTest, HandedOverListsSortLikeKeptOnesAndKeptListsStayAsTheyWere) {
    std::mt19937 random(23);
    RecordList list;
    for (int i = 0; i < 300; ++i) {
        list.push_back(guest(std::to_string(i), random() % 9 == 0 ? 1 : 0, static_cast<int>(random() % 4),
                             static_cast<int>(random() % 50)));
        list.back()["V"] = std::to_string(random() % 7);
    }
    const RecordList before = list;
    for (bool ascending : {true, false}) {
        const RecordList kept = du()->sortData(list, "V", ascending);
        RecordList handed = list;
        EXPECT_EQ(du()->sortData(std::move(handed), "V", ascending), kept);
    }
    for (int musicType : {0, 1, 2, 3}) {
        const RecordList kept = du()->customSortData(list, musicType);
        RecordList handed = list;
        EXPECT_EQ(du()->customSortData(std::move(handed), musicType), kept) << "music type " << musicType;
    }
    EXPECT_EQ(list, before);
}

}  // namespace
}  // namespace growthtest
