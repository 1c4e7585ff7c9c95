#include "colourreport.h"

#include "recolour.h"

#include "palette.h"

#include <cstdio>

namespace klevel {

using namespace colourvision;

namespace {

std::string Distance(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Threshold(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Name(int digit) {
    return std::string(PaletteNames[static_cast<std::size_t>(digit)]);
}

std::string Seeing(TVision vision) {
    return vision == TVision::Normal ? "in normal vision"
                                     : "under " + std::string(VisionName(vision));
}

} // namespace

std::vector<std::string> ColourWarnings(const TLevelDescription& level,
                                        const TColourDistances& distances) {
    std::vector<std::string> warnings;
    for (const TColourPair& pair : ColourShortfalls(ColourUseOf(level), distances, ColourRule)) {
        const std::string least = Threshold(ColourRule.For(pair.Kind, pair.Vision));
        if (pair.Kind != TPairKind::Margin)
            warnings.push_back(Name(pair.First) + " and " + Name(pair.Second) +
                               (pair.Kind == TPairKind::Doors ? " doors" : " balls") +
                               " are only " + Distance(pair.Distance) + " apart " +
                               Seeing(pair.Vision) + " (at least " + least + " tell them apart)");
        else if (pair.Distance < 0)
            warnings.push_back("the " + Name(pair.First) + " ball looks nearer the " +
                               Name(pair.Second) + " door than its own, by " +
                               Distance(-pair.Distance) + ", " + Seeing(pair.Vision) +
                               " (it should be at least " + least + " nearer its own)");
        else
            warnings.push_back("the " + Name(pair.First) + " ball looks only " +
                               Distance(pair.Distance) + " nearer its own door than the " +
                               Name(pair.Second) + " door " + Seeing(pair.Vision) + " (at least " +
                               least + " show which is its own)");
    }
    return warnings;
}

std::string ColourFigures(const TLevelDescription& level, const TColourDistances& distances) {
    const TColourFigures figures = MeasureColours(ColourUseOf(level), distances);
    if (!figures[0].Doors.Exists() && !figures[0].Balls.Exists())
        return "one colour: nothing to tell apart";
    auto row = [&](const char* label, TColourPair TVisionFigures::*kind) {
        std::string text = label;
        for (std::size_t vision = 0; vision < figures.size(); ++vision) {
            const TColourPair& pair = figures[vision].*kind;
            text += (vision == 0 ? " " : " / ") + (pair.Exists() ? Distance(pair.Distance) : "-");
        }
        return text;
    };
    return "smallest colour distances, normal / protanopia / deuteranopia / tritanopia: " +
           row("doors", &TVisionFigures::Doors) + ", " + row("balls", &TVisionFigures::Balls) +
           ", " + row("a ball nearer its door by", &TVisionFigures::Margin);
}

} // namespace klevel
