// The list gacha: draws the cards of a gacha as the draw does, with the select-idol rule of the
// tutorial's 7-draw, but settles nothing (no charge, no bonus present, no draw log). In preview
// nothing is written and every result is returned, for the result scene to save later through
// doGacha(id, false, list).
#include <optional>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserGachaDraw.h"

RecordList DataUser::doGachaList(int gachaId) { return doGachaList(gachaId, false, RecordList()); }

RecordList DataUser::doGachaList(int gachaId, bool preview) { return doGachaList(gachaId, preview, RecordList()); }

RecordList DataUser::doGachaList(int gachaId, bool preview, RecordList presetCards) {
    using namespace gachadraw;
    std::optional<userdb::Batch> batch;  // every card drawn together (a preview writes nothing)
    if (!preview) batch.emplace();
    DataMaster* master = DataMaster::getInstance();
    Plan plan = makePlan(this, gachaId);
    const bool idolPicked = gachaSelectGirlId >= 1;
    // With an idol picked in any select mode but "off", the 7-draw has no SR guarantee of its own.
    if (plan.kind == 7 && plan.gachaType != 1 && gachaSelectMode >= 0 && idolPicked) plan.srGuarantee = false;
    const bool selectIdolRule = gachaSelectMode == 1 && idolPicked;

    reportDraw(plan);
    gachaResultCards.clear();

    RecordList drawn;
    for (int i = 0; i < plan.count; ++i) {
        const bool last = i == plan.count - 1;
        Record result;
        if (i < static_cast<int>(presetCards.size())) {
            result = presetCards[i];
            drawn.push_back(result);
        } else if (!chooseSpecial(plan, i, result)) {
            if (last && plan.urGuarantee) {
                result = master->getGachaResultUrSet(gachaId);
            } else if (last && plan.srGuarantee) {
                result = master->getGachaResultSrSet(gachaId);
            } else if (selectIdolRule && last) {
                result = pickedIdolSr(gachaId, gachaSelectGirlId);
                // An idol without an SR card on this sheet: the last card comes from the SR rows.
                if (result.empty()) result = master->getGachaResultSrSet(gachaId);
            } else if (selectIdolRule) {
                result = master->getGachaResultNRSet(gachaId);
            } else {
                result = master->getGachaResult(gachaId, 0);
            }
        }
        if (result.empty()) continue;
        noteGuarantees(plan, result);
        Record finished = finish(this, plan, result, preview);
        if (preview) drawn.push_back(finished);
    }
    if (plan.daily && !preview) stampDailyDraw(gachaId);
    return drawn;
}
