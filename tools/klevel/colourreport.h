// What klevel tells an author of a level's colours: each pair that falls short of the colour
// rule, and the smallest distances of every kind for every vision.
#pragma once

#include "levelcolours.h"
#include "solver.h"

#include <string>
#include <vector>

namespace klevel {

// One sentence per pair or ball that falls short of the rule, naming the two colours, the
// vision and the distance.
std::vector<std::string> ColourWarnings(const TLevelDescription& level,
                                        const colourvision::TColourDistances& distances);

// The level's smallest distances, doors, balls and a ball's margin, each for normal vision and
// the three dichromacies.
std::string ColourFigures(const TLevelDescription& level,
                          const colourvision::TColourDistances& distances);

} // namespace klevel
