// The live scene fixture of the live's set-up tests (master tables, a chart by the content tool, a
// new player's database with a unit of seven cards, cue-sheet files), built into this program too.
#include "scenes/live/live_helpers.cpp"
