// Receiving a present-box row: the one place where a present's reward reaches the player's stock.
//
//   STATUS 9: nothing (already received).
//   ITEM_TYPE 5, a name plate: ITEM_ID is a JSON array [idol, plate] and ITEM_NUM the rank number;
//     the plate is added for the row's EVENT_ID unless already owned (not made the plate in use).
//     An ITEM_ID that is not an array of at least two integers grants nothing.
//   Any other type: paid (ITEM_TYPE 0, ITEM_ID 3) and free (ITEM_ID 2) diamonds first write their
//     currency-log entry (EVENT and EVENT_ID as the reason), then DataUser::addItemByType grants
//     with the row's arrival time (SYSTEM_FIRST_TIME) as the grant time, so a time-limited item
//     expires its period after the present arrived. Types the grant does not know (200 real
//     presents included) grant nothing.
//   Then STATUS 9 and SYSTEM_ACCESS_TIME now, and the whole row is written back.
//
// The caller holds the userdb::Batch of the step (one receive, or the receive of a page).
#pragma once

#include <string>

#include "data/Record.h"

namespace presentbox {

inline constexpr int kReceived = 9;
inline constexpr int kRealPresent = 200;
inline constexpr int kNamePlate = 5;

void receive(Record& row);

// ITEM_ID of a name plate: true with the idol and plate ids when the text is a JSON array whose
// first two elements are integers.
bool parsePlate(const std::string& text, int& idolId, int& plateId);

// A master text field is unset when it reads "0", is empty or reads "0.0000000".
bool isSet(const std::string& text);

// The web-form link of a real present from its "master_real_present.json" row ("Url",
// "UserIdParam", "TitleParam", "MessageParam"): "Url", then each set parameter with the player's
// USER_ID, the row's TITLE and MESSAGE (the texts URL-encoded). Empty when the master row is
// missing or its "Url" is unset.
std::string formLink(const Record& row);

}  // namespace presentbox
