// The album's check of a stored card, for the player-data operations that write a card on a
// connection of their own inside one transaction (the card exchange).
#pragma once

#include "data/Record.h"
#include "data/user/UserDb.h"

namespace useralbum {

// The album row the card asks for, read and written on the connection (the statements of
// DataUser::userAlbumCheckAndUpdate). False when the write failed.
bool checkAndUpdateOn(userdb::UserDb::Connection& db, const Record& card);

}  // namespace useralbum
