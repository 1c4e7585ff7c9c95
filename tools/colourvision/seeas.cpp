// seeas: a picture as a dichromat sees it, by the same simulation the level tools measure with.
// Usage: seeas protanopia|deuteranopia|tritanopia IN OUT   (OUT is written as PNG)
#include "colourvision.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    using namespace colourvision;
    const TVision* vision = nullptr;
    for (const TVision& v : Visions)
        if (argc == 4 && v != TVision::Normal && VisionName(v) == std::string_view(argv[1]))
            vision = &v;
    if (!vision) {
        std::fprintf(stderr, "usage: seeas protanopia|deuteranopia|tritanopia IN OUT\n");
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[2]));
    if (image.isNull()) {
        std::fprintf(stderr, "seeas: cannot read %s\n", argv[2]);
        return 1;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = Seen(TRgb::Of(line[x]), *vision).Rounded();
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "png")) {
        std::fprintf(stderr, "seeas: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
