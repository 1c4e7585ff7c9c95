#include "recolour.h"

#include "levelsource.h"
#include "splitmix.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <vector>

namespace klevel {

using namespace colourvision;

TColourUse ColourUseOf(const TLevelDescription& level) {
    TColourUse use;
    for (const TLevelPiece& piece : level.Pieces) {
        std::vector<int>* digits = piece.Kind == 'D'   ? &use.Doors
                                   : piece.Kind == 'B' ? &use.Balls
                                                       : nullptr;
        if (digits && std::find(digits->begin(), digits->end(), piece.ColorIndex) == digits->end())
            digits->push_back(piece.ColorIndex);
    }
    std::sort(use.Doors.begin(), use.Doors.end());
    std::sort(use.Balls.begin(), use.Balls.end());
    return use;
}

namespace {

// How near a level's colours come to the aim: the least of its figures, each over its aim, so
// 1 or more reaches the aim in every kind and vision.
double NearnessToAim(const TColourFigures& figures) {
    double least = std::numeric_limits<double>::infinity();
    for (const TVisionFigures& seen : figures)
        for (const TColourPair* pair : {&seen.Doors, &seen.Balls, &seen.Margin})
            if (pair->Exists())
                least = std::min(least, pair->Distance / ColourAim.For(pair->Kind, pair->Vision));
    return least;
}

// A fixed mix of the level's number (splitmix64), so that the draw is the same on every machine.
std::uint64_t Draw(int number) {
    std::uint64_t state = static_cast<std::uint64_t>(number);
    return SplitMix64(state);
}

// One of the colour sets, drawn by the level's number. A set weighs the less the more of the
// others share its colours, so that the colours few sets can use (green, which dichromats
// confuse with red, olive and teal) are not left to a handful of levels.
std::size_t DrawOne(const std::vector<std::vector<int>>& sets, int number) {
    std::array<int, 10> sharing{};
    for (const std::vector<int>& set : sets)
        for (int colour : set)
            ++sharing[colour];
    std::vector<double> weights;
    double total = 0;
    for (const std::vector<int>& set : sets) {
        double weight = 1;
        for (int colour : set)
            weight /= sharing[colour];
        weights.push_back(weight);
        total += weight;
    }
    double point = static_cast<double>(Draw(number) >> 11) / 9007199254740992.0 * total;
    std::size_t drawn = 0;
    while (drawn + 1 < sets.size() && point >= weights[drawn])
        point -= weights[drawn++];
    return drawn;
}

} // namespace

TColourMap ChooseColours(const TLevelDescription& level, int number,
                         const TColourDistances& distances) {
    // The level's colours in the order they first appear, row by row: the same for the level
    // under any digits, which is what makes the choice independent of them.
    std::vector<int> order;
    std::vector<bool> door, ball;
    for (const TLevelPiece& piece : level.Pieces) {
        if (piece.Kind != 'B' && piece.Kind != 'D')
            continue;
        auto at = std::find(order.begin(), order.end(), piece.ColorIndex);
        if (at == order.end()) {
            order.push_back(piece.ColorIndex);
            door.push_back(false);
            ball.push_back(false);
            at = order.end() - 1;
        }
        const std::size_t role = static_cast<std::size_t>(at - order.begin());
        (piece.Kind == 'D' ? door : ball)[role] = true;
    }

    // Every way to give the roles distinct colours, in a fixed order.
    std::vector<std::vector<int>> reaching;
    std::vector<int> best;
    double bestNearness = -std::numeric_limits<double>::infinity();
    std::vector<int> colours(order.size());
    std::vector<bool> taken(10, false);
    auto consider = [&] {
        TColourUse use;
        for (std::size_t role = 0; role < colours.size(); ++role) {
            if (door[role])
                use.Doors.push_back(colours[role]);
            if (ball[role])
                use.Balls.push_back(colours[role]);
        }
        std::sort(use.Doors.begin(), use.Doors.end());
        std::sort(use.Balls.begin(), use.Balls.end());
        const double nearness = NearnessToAim(MeasureColours(use, distances));
        if (nearness >= 1)
            reaching.push_back(colours);
        if (nearness > bestNearness) {
            bestNearness = nearness;
            best = colours;
        }
    };
    auto assign = [&](auto& self, std::size_t role) -> void {
        if (role == colours.size()) {
            consider();
            return;
        }
        for (int colour = 0; colour < 10; ++colour) {
            if (taken[colour])
                continue;
            taken[colour] = true;
            colours[role] = colour;
            self(self, role + 1);
            taken[colour] = false;
        }
    };
    assign(assign, 0);
    const std::vector<int>& chosen = reaching.empty() ? best : reaching[DrawOne(reaching, number)];

    // The level's own digits go to the chosen colours; the digits it does not use fill the rest
    // of the permutation in order.
    TColourMap map{};
    std::vector<bool> used(10, false);
    std::vector<bool> given(10, false);
    for (std::size_t role = 0; role < order.size(); ++role) {
        map[order[role]] = chosen[role];
        used[order[role]] = given[chosen[role]] = true;
    }
    int next = 0;
    for (int digit = 0; digit < 10; ++digit) {
        if (used[digit])
            continue;
        while (given[next])
            ++next;
        map[digit] = next;
        given[next] = true;
    }
    return map;
}

std::string RecolourText(const std::string& text, const TColourMap& map) {
    std::string recoloured = text;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < recoloured.size(); ++i) {
        if (recoloured[i] == '\n') {
            lineStart = i + 1;
            continue;
        }
        const bool secondOfCell = (i - lineStart) % 2 == 1;
        const char kind = secondOfCell ? recoloured[i - 1] : ' ';
        const char digit = recoloured[i];
        if ((kind == 'B' || kind == 'D') && digit >= '0' && digit <= '9')
            recoloured[i] = static_cast<char>('0' + map[digit - '0']);
    }
    return recoloured;
}

bool RecolourLevelFiles(const std::string& folder, int first, int last) {
    const TColourDistances distances(ShippedColours());
    for (int number = first; number <= last; ++number) {
        const std::string path = folder + "/Fase" + std::to_string(number) + ".gme";
        TLevelDescription level;
        try {
            level = ReadLevel(path);
        } catch (const TLevelError& error) {
            std::cerr << path << ": " << error.what() << '\n';
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        in.close();
        std::ofstream(path, std::ios::binary)
            << RecolourText(text, ChooseColours(level, number, distances));
    }
    return true;
}

} // namespace klevel
