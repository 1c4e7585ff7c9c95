// What the faults script feeds the game, taken from the game's own code instead of copied:
//   faultfiles limits             the bounds the game holds files and boards to, as shell words
//   faultfiles noise SEED BYTES   BYTES of noise without a NUL byte, the same for the same SEED

#include "levelreader.h"
#include "picturesizes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: faultfiles limits | faultfiles noise SEED BYTES\n");
    return 2;
}

// A NUL would end the text early and leave most of the file unread, so every byte is 1 to 255.
int Noise(std::uint64_t Seed, std::int64_t Bytes) {
    std::mt19937_64 random(Seed);
    std::vector<unsigned char> block(1 << 16);
    while (Bytes > 0) {
        for (unsigned char& byte : block)
            byte = static_cast<unsigned char>(1 + random() % 255);
        const std::size_t n =
            std::size_t(std::min<std::int64_t>(Bytes, std::int64_t(block.size())));
        if (std::fwrite(block.data(), 1, n, stdout) != n)
            return 1;
        Bytes -= std::int64_t(n);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "limits" && argc == 2) {
        std::printf("max_file_bytes=%lld max_board_cells=%d cell_pixels=%d\n",
                    static_cast<long long>(MaxGameFileSize), int(MaxLevelCells), int(PictureCell));
        return 0;
    }
    if (command == "noise" && argc == 4)
        return Noise(std::strtoull(argv[2], nullptr, 10), std::strtoll(argv[3], nullptr, 10));
    return Usage();
}
