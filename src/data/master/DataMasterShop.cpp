// Shop tables, campaign offers and the purchase limits with the weekly reset on Monday 00:00.
#include <ctime>
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using namespace masterquery;

namespace {

// Looks up shop rows, packs and campaign offers in the master tables and decides which of them the
// player may still buy. A campaign is a banner row plus detail rows sharing its ID, and each offer
// in it is told apart by SUB_ID. canPurchase joins an offer with the player's purchase records,
// and the shop banner methods combine that answer with two time windows, the banner's own period
// and a number of hours counted from the player's access time. Nothing is stored here, so answers
// change with the clock and the purchase records.
constexpr int kWeeklyOffer = 2;

// The first Monday 00:00 (local) after the day of t; a Monday waits for the Monday after.
time_t nextMondayAfterDayOf(time_t t) {
    std::tm day = engine::Clock::localTime(t);
    // Days from that day's midnight: Sunday 1, Monday 7, Tuesday 6, ... Saturday 2.
    const int days = day.tm_wday == 1 ? 7 : (8 - day.tm_wday) % 7;
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    day.tm_isdst = 0;
    // The clock fields are zeroed first, so makeTime gives that day's midnight and whole days are
    // added to it. Bought on a Wednesday (tm_wday 3): (8 - 3) % 7 = 5 days, the coming Monday.
    return engine::Clock::makeTime(day) + static_cast<time_t>(days) * 86400;
}

}  // namespace

const RecordList& DataMaster::getPurchaseList() { return getJson_v2("master_jewel_shop.json"); }

RecordList DataMaster::getPackGiftItem() { return RecordList(); }

RecordList DataMaster::getPackGiftItem(int) { return RecordList(); }

const RecordList& DataMaster::getCampaignBanner() { return getJson_v2("master_campaign_banner.json"); }

Record DataMaster::getCampaignBanner(int campaignId) {
    return rowByInt("master_campaign_banner.json", "ID", campaignId);
}

RecordList DataMaster::getCampaignDetail(int campaignId) {
    return filterByInt(getJson_v2("master_campaign_detail.json"), "ID", campaignId);
}

RecordList DataMaster::getCampaignDetailFromProductId(const std::string& productId) {
    return filterWhere(getJson_v2("master_campaign_detail.json"),
                       [&](const Record& r) { return textOf(r, "PRODUCT_ID") == productId; });
}

// An offer without a row is refused. Weekly offers are judged by the time of the latest purchase
// alone and ignore the count; the others compare the number of purchases with the count.
bool DataMaster::canPurchase(int campaignId, int subId) {
    const Record offer = firstByInt(getCampaignDetail(campaignId), "SUB_ID", subId);
    if (offer.empty()) return false;
    DataUser* user = DataUser::getInstance();
    // The column name holds a blank after the underscore.
    const int count = intOf(offer, "PURCHASE_ COUNT");
    if (intOf(offer, "PURCHASE_TYPE") == kWeeklyOffer) {
        const Record latest = user->userPurchase_getLatest(campaignId, subId);
        if (latest.empty()) return true;
        // The reset moment itself already counts as open again. A purchase on Monday at 10:00
        // blocks the offer for the rest of that week.
        return engine::Clock::now() >= nextMondayAfterDayOf(static_cast<time_t>(intOf(latest, "SYSTEM_FIRST_TIME")));
    }
    // For a banner with a pack type, a count of 0 means no limit. Without one, 0 falls through to
    // the comparison below and is never buyable, as no size is less than 0.
    if (count == 0 && intOf(getCampaignBanner(campaignId), "PACK_TYPE_ID") > 0) return true;
    // With a count of 3, two purchases still allow another and three do not.
    return static_cast<long long>(user->userPurchase_get(campaignId, subId).size()) < count;
}

RecordList DataMaster::getCampaignDetailCanPurchaseonly(int campaignId) {
    return filterWhere(getCampaignDetail(campaignId),
                       [&](const Record& r) { return canPurchase(campaignId, intOf(r, "SUB_ID")); });
}

namespace {

// Stops at the first offer that can be bought, which spares the purchase lookups for the rest.
bool anythingBuyable(DataMaster* master, int campaignId) {
    for (const Record& offer : master->getCampaignDetail(campaignId)) {
        if (master->canPurchase(campaignId, intOf(offer, "SUB_ID"))) return true;
    }
    return false;
}

// Inside the banner's LIMIT_HOUR window after the player record's access time (LIMIT_HOUR not 0).
bool inLimitWindow(const Record& banner, time_t accessTime) {
    const int limitHour = intOf(banner, "LIMIT_HOUR");
    if (limitHour == 0) return false;
    const long long elapsed = static_cast<long long>(engine::Clock::now()) - accessTime;
    // Widened before multiplying so that large hour values cannot overflow an int. The last second
    // is included: 24 hours accept an elapsed time up to 86400.
    return elapsed <= static_cast<long long>(limitHour) * 3600;
}

time_t playerAccessTime() {
    return static_cast<time_t>(intOf(DataUser::getInstance()->userInfo_get(), "SYSTEM_ACCESS_TIME"));
}

}  // namespace

RecordList DataMaster::getCampaignBannersForShop() {
    // Read once, ahead of the filter, so every banner is measured against the same access time.
    const time_t accessTime = playerAccessTime();
    return filterWhere(getCampaignBanner(), [&](const Record& banner) {
        const bool window = inLimitWindow(banner, accessTime) || isInPeriod(banner, 0);
        return window && anythingBuyable(this, intOf(banner, "ID"));
    });
}

// Takes a single banner where the list above takes all matches. Here a banner inside its period
// qualifies without a look at its offers; only the hour window also needs something buyable.
Record DataMaster::getCampaignBannerForShop() {
    const time_t accessTime = playerAccessTime();
    return firstWhere(getCampaignBanner(), [&](const Record& banner) {
        const bool limited = inLimitWindow(banner, accessTime) && anythingBuyable(this, intOf(banner, "ID"));
        return limited || isInPeriod(banner, 0);
    });
}

const RecordList& DataMaster::getPackExMusic() { return getJson_v2("master_pack_exmusic.json"); }

RecordList DataMaster::getPackExMusic(int packType) { return filterByInt(getPackExMusic(), "PACK_TYPE_ID", packType); }

const RecordList& DataMaster::getPackExMusicType(int type) {
    // The type is part of the file name, so type 3 reads master_exmusic_type_3.json.
    return getJson_v2("master_exmusic_type_" + std::to_string(type) + ".json");
}

const RecordList& DataMaster::getPackExDropType(int type) {
    return getJson_v2("master_exdrop_type_" + std::to_string(type) + ".json");
}
