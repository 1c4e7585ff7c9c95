// Which colours a level shows: the colour rule (levelcolours.h) read off a level, and the
// recolouring that makelevels gives every level last. Recolouring is a permutation of the
// level's colour digits, so it changes no push and no figure, only what the player sees.
#pragma once

#include "levelcolours.h"
#include "solver.h"

#include <array>
#include <string>

namespace klevel {

// The digits the level's doors and balls use (walls show no colour).
colourvision::TColourUse ColourUseOf(const TLevelDescription& level);

// Digit d of the level becomes Map[d]; a permutation of 0-9.
using TColourMap = std::array<int, 10>;

// The colours that best meet the colour rule for this level, as a map from its digits. Among
// the sets that reach the aim (ColourAim) one is drawn by the level's number, weighted towards
// the colours that few of them can use, so the levels do not all settle on the same few
// colours; when none reaches it, the set that comes nearest. The
// choice depends only on the number and on which pieces share a colour, not on the digits the
// level has now: recolouring a recoloured level changes nothing.
TColourMap ChooseColours(const TLevelDescription& level, int number,
                         const colourvision::TColourDistances& distances);

// A level's text with the map applied to the digit of every ball and door cell; walls keep
// theirs. For makelevels' own files: two-character cells from the start of each line.
std::string RecolourText(const std::string& text, const TColourMap& map);

// Recolours the levels FIRST to LAST in a folder of makelevels' files in place, as the last step
// of a full run would (makelevels --recolour DIR [FIRST LAST]). False, with a word on stderr,
// when a level cannot be read.
bool RecolourLevelFiles(const std::string& folder, int first, int last);

} // namespace klevel
