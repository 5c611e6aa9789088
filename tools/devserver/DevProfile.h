// The development profile: a writable directory holding a returning player who has finished the
// tutorial, so that a start goes from the splash through the title's check and database run to
// the home. It is made the way the game makes one: the database by the new player's schema
// steps, the first-run settings by the splash's own steps, then what the end of the tutorial and
// the database run leave (the step flags, the repair flags), a "resource/version.json" at the
// development server's resource version, the downloaded cue sheet of every song of the content,
// the data-saving prompt turned off, a best login streak of three days (the panel missions'
// login task is ready) and 10000 free diamonds, so that a kept profile refills its stamina on the
// road for hundreds of runs.
#pragma once

#include <string>

namespace devserver {

// home: the writable directory (made when missing); assets: the generated packaged content
// (master tables under "json/", the public key as "tutorial/server-public-key.pem"). Uses the
// process's settings stores and player data at home. False with a reason when a step fails.
bool prepareProfile(const std::string& home, const std::string& assets, std::string& error);

// dir as an absolute, normalised directory ending in "/".
std::string absoluteDirectory(const std::string& dir);

}  // namespace devserver
