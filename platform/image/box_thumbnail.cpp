#include "platform/image/box_thumbnail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kradin {

namespace {

// The eye looks down at the box from above its front right corner, from far enough that the
// perspective stays gentle.
constexpr double yaw = 0.62;         // radians, turning the Right face toward the eye
constexpr double pitch = 0.45;       // radians, tilting the Top toward the eye
constexpr double eyeDistance = 4.5;  // in half-diagonals of the box
constexpr double marginShare = 0.04; // of the thumbnail, kept clear on every side

using Point = BoxThumbnail::Point;
using Texture = BoxThumbnail::Texture;

struct Point3 {
    double x, y, z;
};

// How lit each face is, as if from above the front.
constexpr std::array<float, BoxThumbnail::FaceCount> faceLight = {1.0f, 0.78f, 0.9f};

// The homography taking (u, v, 1) on the picture to homogeneous screen points, and back.
using Matrix3 = std::array<double, 9>;

Point3 Turn(const Point3& p) {
    const double x = p.x * std::cos(yaw) + p.z * std::sin(yaw);
    const double z = -p.x * std::sin(yaw) + p.z * std::cos(yaw);
    return {x, p.y * std::cos(pitch) + z * std::sin(pitch),
            -p.y * std::sin(pitch) + z * std::cos(pitch)};
}

// The unit square onto the quad (top left, top right, bottom right, bottom left).
Matrix3 SquareToQuad(const std::array<Point, 4>& q) {
    const double sx = q[0].x - q[1].x + q[2].x - q[3].x;
    const double sy = q[0].y - q[1].y + q[2].y - q[3].y;
    const double dx1 = q[1].x - q[2].x;
    const double dx2 = q[3].x - q[2].x;
    const double dy1 = q[1].y - q[2].y;
    const double dy2 = q[3].y - q[2].y;
    const double determinant = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / determinant;
    const double h = (dx1 * sy - sx * dy1) / determinant;
    return {q[1].x - q[0].x + g * q[1].x,
            q[3].x - q[0].x + h * q[3].x,
            q[0].x,
            q[1].y - q[0].y + g * q[1].y,
            q[3].y - q[0].y + h * q[3].y,
            q[0].y,
            g,
            h,
            1.0};
}

// The inverse up to scale, which a homography does not mind.
Matrix3 Adjugate(const Matrix3& m) {
    return {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
}

double Distance(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Averages blocks of `columns` x `rows` pixels, premultiplied, so that bilinear sampling of the
// result stays smooth where the picture shows smaller than it is.
Texture Reduce(const Picture& picture, int columns, int rows) {
    Texture texture;
    texture.width = (picture.width + columns - 1) / columns;
    texture.height = (picture.height + rows - 1) / rows;
    texture.texels.resize(static_cast<std::size_t>(texture.width) * texture.height * 4);
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(texture.width) * 4);
    for (int row = 0; row < texture.height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = row * rows;
        const int bottom = std::min(top + rows, picture.height);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* source = picture.pixels.data() + stride * y;
            for (int column = 0; column < texture.width; ++column) {
                std::uint64_t* sum = sums.data() + static_cast<std::size_t>(column) * 4;
                const int right = std::min((column + 1) * columns, picture.width);
                for (int x = column * columns; x < right; ++x, source += 4) {
                    const std::uint32_t alpha = source[3];
                    sum[0] += source[0] * alpha;
                    sum[1] += source[1] * alpha;
                    sum[2] += source[2] * alpha;
                    sum[3] += alpha;
                }
            }
        }
        float* texel = texture.texels.data() + static_cast<std::size_t>(row) * texture.width * 4;
        for (int column = 0; column < texture.width; ++column, texel += 4) {
            const int count = (std::min((column + 1) * columns, picture.width) - column * columns) *
                              (bottom - top);
            const std::uint64_t* sum = sums.data() + static_cast<std::size_t>(column) * 4;
            const float scale = 1.0f / (255.0f * static_cast<float>(count));
            for (std::size_t channel = 0; channel < 3; ++channel) {
                texel[channel] = static_cast<float>(sum[channel]) * scale;
            }
            texel[3] = static_cast<float>(sum[3]) * scale;
        }
    }
    return texture;
}

// The premultiplied colour at (u, v) in [0, 1], bilinear between the four nearest texels.
std::array<float, 4> Sample(const Texture& texture, double u, double v) {
    const double s = std::clamp(u * texture.width - 0.5, 0.0, texture.width - 1.0);
    const double t = std::clamp(v * texture.height - 0.5, 0.0, texture.height - 1.0);
    const int x0 = static_cast<int>(s);
    const int y0 = static_cast<int>(t);
    const int x1 = std::min(x0 + 1, texture.width - 1);
    const int y1 = std::min(y0 + 1, texture.height - 1);
    const auto fx = static_cast<float>(s - x0);
    const auto fy = static_cast<float>(t - y0);
    const auto texel = [&](int x, int y) {
        return texture.texels.data() + (static_cast<std::size_t>(y) * texture.width + x) * 4;
    };
    const float* a = texel(x0, y0);
    const float* b = texel(x1, y0);
    const float* c = texel(x0, y1);
    const float* d = texel(x1, y1);
    std::array<float, 4> colour{};
    for (std::size_t channel = 0; channel < 4; ++channel) {
        const float top = a[channel] + (b[channel] - a[channel]) * fx;
        const float bottom = c[channel] + (d[channel] - c[channel]) * fx;
        colour[channel] = top + (bottom - top) * fy;
    }
    return colour;
}

// One face drawn into the premultiplied canvas. A pixel's share of the face comes from its
// distance to the face's edges, so that edges are soft and two faces meeting at an edge share
// its pixels between them.
void DrawFace(const Texture& texture, const std::array<Point, 4>& quad, float light,
              std::vector<float>& canvas, int size) {
    if (texture.texels.empty()) {
        return;
    }
    const Matrix3 toPicture = Adjugate(SquareToQuad(quad));

    // Each edge as a line with its normal pointing into the face.
    const Point centre = {(quad[0].x + quad[1].x + quad[2].x + quad[3].x) / 4,
                          (quad[0].y + quad[1].y + quad[2].y + quad[3].y) / 4};
    std::array<Point, 4> normals{};
    for (std::size_t edge = 0; edge < 4; ++edge) {
        const Point& from = quad[edge];
        const Point& to = quad[(edge + 1) % 4];
        const double length = std::max(Distance(from, to), 1e-9);
        Point normal = {(from.y - to.y) / length, (to.x - from.x) / length};
        if ((centre.x - from.x) * normal.x + (centre.y - from.y) * normal.y < 0) {
            normal = {-normal.x, -normal.y};
        }
        normals[edge] = normal;
    }

    double left = size;
    double top = size;
    double right = 0;
    double bottom = 0;
    for (const Point& corner : quad) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    const int firstColumn = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int lastColumn = std::min(size - 1, static_cast<int>(std::ceil(right)) + 1);
    const int firstRow = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int lastRow = std::min(size - 1, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = firstColumn; x <= lastColumn; ++x) {
            const Point pixel = {x + 0.5, y + 0.5};
            double inside = 1.0;
            for (std::size_t edge = 0; edge < 4; ++edge) {
                inside = std::min(inside, (pixel.x - quad[edge].x) * normals[edge].x +
                                              (pixel.y - quad[edge].y) * normals[edge].y + 0.5);
            }
            if (inside <= 0.0) {
                continue;
            }
            const double w = toPicture[6] * pixel.x + toPicture[7] * pixel.y + toPicture[8];
            const double u = (toPicture[0] * pixel.x + toPicture[1] * pixel.y + toPicture[2]) / w;
            const double v = (toPicture[3] * pixel.x + toPicture[4] * pixel.y + toPicture[5]) / w;
            const std::array<float, 4> colour =
                Sample(texture, std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0));
            const auto share = static_cast<float>(inside);
            float* out = canvas.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                out[channel] += colour[channel] * light * share;
            }
            out[3] += colour[3] * share;
        }
    }
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

BoxThumbnail::BoxThumbnail(int width, int height, int depth, int size) : size_(size) {
    const double w = width;
    const double h = height;
    const double d = depth;
    // The box's x runs to the right, y up and z away from the eye; the Front face is at z = 0.
    const std::array<std::array<Point3, 4>, FaceCount> corners = {{
        {{{0, h, 0}, {w, h, 0}, {w, 0, 0}, {0, 0, 0}}},
        {{{w, h, 0}, {w, h, d}, {w, 0, d}, {w, 0, 0}}},
        {{{0, h, d}, {w, h, d}, {w, h, 0}, {0, h, 0}}},
    }};
    const double radius = std::sqrt(w * w + h * h + d * d) / 2;
    Point low = {1e30, 1e30};
    Point high = {-1e30, -1e30};
    for (std::size_t face = 0; face < FaceCount; ++face) {
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const Point3& at = corners[face][corner];
            const Point3 turned = Turn({at.x - w / 2, at.y - h / 2, at.z - d / 2});
            const double scale = eyeDistance * radius / (turned.z + eyeDistance * radius);
            const Point p = {turned.x * scale, -turned.y * scale};
            quads_[face][corner] = p;
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    // Fitted into the thumbnail inside its margin, centred both ways.
    const double room = size * (1 - 2 * marginShare);
    const double scale = room / std::max(high.x - low.x, high.y - low.y);
    const Point offset = {(size - (high.x - low.x) * scale) / 2 - low.x * scale,
                          (size - (high.y - low.y) * scale) / 2 - low.y * scale};
    for (auto& quad : quads_) {
        for (Point& p : quad) {
            p = {p.x * scale + offset.x, p.y * scale + offset.y};
        }
    }
}

void BoxThumbnail::SetPicture(Face face, const Picture& picture) {
    if (picture.width < 1 || picture.height < 1) {
        return;
    }
    const auto& quad = quads_[face];
    const double across = std::max(Distance(quad[0], quad[1]), Distance(quad[3], quad[2]));
    const double down = std::max(Distance(quad[0], quad[3]), Distance(quad[1], quad[2]));
    // Pixels of the picture to one of the thumbnail, however thin the face shows.
    const auto shrink = [](int pixels, double shown) {
        return static_cast<int>(std::clamp(pixels / std::max(shown, 1.0), 1.0, double(pixels)));
    };
    textures_[face] = Reduce(picture, shrink(picture.width, across), shrink(picture.height, down));
}

Picture BoxThumbnail::Draw() const {
    std::vector<float> canvas(static_cast<std::size_t>(size_) * size_ * 4, 0.0f);
    for (std::size_t face = 0; face < FaceCount; ++face) {
        DrawFace(textures_[face], quads_[face], faceLight[face], canvas, size_);
    }
    Picture thumbnail;
    thumbnail.width = size_;
    thumbnail.height = size_;
    thumbnail.hasAlpha = true;
    thumbnail.pixels.resize(canvas.size());
    for (std::size_t at = 0; at < canvas.size(); at += 4) {
        const float alpha = std::min(canvas[at + 3], 1.0f);
        const float unpremultiply = canvas[at + 3] > 0 ? 1.0f / canvas[at + 3] : 0.0f;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            thumbnail.pixels[at + channel] = ToByte(canvas[at + channel] * unpremultiply);
        }
        thumbnail.pixels[at + 3] = ToByte(alpha * 255.0f);
    }
    return thumbnail;
}

} // namespace kradin
