// The song of a screen played through the audio middleware: the cue sheet of that name in the
// downloaded songs, its cue of the same name on the song player at the player's song volume. The
// live select's preview and the event screens play their songs through it.
#pragma once

#include <string>

namespace songcue {

// When the cue sheet Manager::getPathServerMusic(name) exists: starts the middleware, loads the
// project "sound/DiscProject.acf" with the cue sheet, sets category "BGM" to
// DataUser::userVolumeGameBgm, plays the cue by name with voice priority 255, resumes the output
// and resets the song player's next start time to 0. Answers the playback id, or -1 (no call made)
// when the cue sheet is missing.
int play(const std::string& name);
// Stops the song player and unloads every cue sheet.
void stop();

}  // namespace songcue
