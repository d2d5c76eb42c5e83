#pragma once

#include "platform/image/image.h"

#include <array>
#include <cstddef>
#include <vector>

namespace kradin {

// A thumbnail of a solved box of `width` x `height` x `depth` cubelets seen from above its
// front right corner, in perspective: the Front, Right and Top pictures laid on their faces as
// the game lays them, smoothly sampled, with soft edges, on a clear ground, `size` pixels
// square. The faces are placed when it is made; each picture is then given and brought near the
// size it shows at, which faces may do on threads of their own; Draw paints them.
class BoxThumbnail {
public:
    enum Face : std::size_t { Front, Right, Top, FaceCount };

    BoxThumbnail(int width, int height, int depth, int size);

    void SetPicture(Face face, const Picture& picture);
    Picture Draw() const;

    struct Point {
        double x, y;
    };
    // A picture as the drawing samples it: premultiplied RGBA.
    struct Texture {
        int width = 0;
        int height = 0;
        std::vector<float> texels;
    };

private:
    int size_;
    // Each face's picture corners on the thumbnail: top left, top right, bottom right and bottom
    // left as the picture shows them from outside.
    std::array<std::array<Point, 4>, FaceCount> quads_{};
    std::array<Texture, FaceCount> textures_;
};

} // namespace kradin
