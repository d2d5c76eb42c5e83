#include "platform/image/area_average.h"
#include "platform/image/image.h"

#include <algorithm>
#include <array>
#include <new>

namespace kradin {
namespace {

// How the source pixels along one axis share out over the target pixels. With S source and D
// target pixels, lengths are counted in D-ths of a source pixel: source pixel i covers
// [i * D, (i + 1) * D) and target pixel j covers [j * S, (j + 1) * S), so every overlap is a whole
// number and the weights under one target pixel add up to S.
struct AxisWeights {
    struct Span {
        int first = 0;             // first source pixel under the target pixel
        int count = 0;             // source pixels under it
        std::size_t weightsAt = 0; // where their weights start in `weights`
    };
    std::vector<Span> spans; // one per target pixel
    std::vector<std::uint32_t> weights;
};

AxisWeights ComputeAxisWeights(int sourceLength, int targetLength) {
    const std::int64_t s = sourceLength;
    const std::int64_t d = targetLength;
    AxisWeights axis;
    axis.spans.reserve(static_cast<std::size_t>(targetLength));
    for (std::int64_t target = 0; target < d; ++target) {
        const std::int64_t begin = target * s;
        const std::int64_t end = begin + s;
        const std::int64_t first = begin / d;
        const std::int64_t last = (end - 1) / d;
        axis.spans.push_back(
            {static_cast<int>(first), static_cast<int>(last - first + 1), axis.weights.size()});
        for (std::int64_t source = first; source <= last; ++source) {
            const std::int64_t overlap =
                std::min(end, (source + 1) * d) - std::max(begin, source * d);
            axis.weights.push_back(static_cast<std::uint32_t>(overlap));
        }
    }
    return axis;
}

// One source row filtered across: for every target column, the weighted sums of red, green and
// blue. Alpha takes no part, as in a stretch onto a bitmap that has none. A sum reaches 255 times
// the source width, more than 32 bits hold for the widest pictures allowed.
void SumRow(const std::uint8_t* row, const AxisWeights& columns, std::uint64_t* sums) {
    for (const AxisWeights::Span& span : columns.spans) {
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        const std::uint8_t* pixel = row + static_cast<std::size_t>(span.first) * 4;
        const std::uint32_t* weight = columns.weights.data() + span.weightsAt;
        for (int i = 0; i < span.count; ++i, pixel += 4) {
            const std::uint64_t w = weight[i];
            red += pixel[0] * w;
            green += pixel[1] * w;
            blue += pixel[2] * w;
        }
        *sums++ = red;
        *sums++ = green;
        *sums++ = blue;
    }
}

// Filtered source rows, asked for in increasing order. Consecutive target rows share at most
// their boundary source rows, so keeping the last two filters every source row once.
class FilteredRows {
public:
    FilteredRows(const Picture& source, const AxisWeights& columns)
        : source_(source), columns_(columns) {
        for (Slot& slot : slots_) {
            slot.sums.resize(columns.spans.size() * 3);
        }
    }

    const std::uint64_t* Row(int row) {
        for (const Slot& slot : slots_) {
            if (slot.row == row) {
                return slot.sums.data();
            }
        }
        Slot& oldest = slots_[0].row < slots_[1].row ? slots_[0] : slots_[1];
        const std::size_t stride = static_cast<std::size_t>(source_.width) * 4;
        SumRow(source_.pixels.data() + stride * row, columns_, oldest.sums.data());
        oldest.row = row;
        return oldest.sums.data();
    }

private:
    struct Slot {
        int row = -1;
        std::vector<std::uint64_t> sums;
    };
    const Picture& source_;
    const AxisWeights& columns_;
    std::array<Slot, 2> slots_;
};

// The rounded mean, cut to the 5 bits a 16-bit 5-5-5 bitmap keeps and widened back to 8 bits by
// repeating the top bits, so that full intensity stays 255.
std::uint8_t ToFiveBitLevel(std::uint64_t sum, std::uint64_t totalWeight) {
    const auto mean = static_cast<unsigned>((sum + totalWeight / 2) / totalWeight);
    const unsigned level = mean >> 3;
    return static_cast<std::uint8_t>((level << 3) | (level >> 2));
}

} // namespace

Picture AverageToSize(const Picture& source, int width, int height) {
    const AxisWeights columns = ComputeAxisWeights(source.width, width);
    const AxisWeights rows = ComputeAxisWeights(source.height, height);
    const std::uint64_t totalWeight = static_cast<std::uint64_t>(source.width) * source.height;

    Picture fitted;
    fitted.width = width;
    fitted.height = height;
    fitted.pixels.resize(static_cast<std::size_t>(width) * height * 4);

    FilteredRows filtered(source, columns);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 3);
    std::uint8_t* out = fitted.pixels.data();
    for (const AxisWeights::Span& span : rows.spans) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int i = 0; i < span.count; ++i) {
            const std::uint64_t* rowSums = filtered.Row(span.first + i);
            const std::uint64_t weight = rows.weights[span.weightsAt + i];
            for (std::size_t k = 0; k < sums.size(); ++k) {
                sums[k] += rowSums[k] * weight;
            }
        }
        for (std::size_t k = 0; k < sums.size(); k += 3) {
            *out++ = ToFiveBitLevel(sums[k], totalWeight);
            *out++ = ToFiveBitLevel(sums[k + 1], totalWeight);
            *out++ = ToFiveBitLevel(sums[k + 2], totalWeight);
            *out++ = 255;
        }
    }
    return fitted;
}

namespace {

bool IsValidPicture(const Picture& picture) {
    return IsAllowedPictureSize(picture.width, picture.height) &&
           picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 4;
}

} // namespace

Picture FitPictureToSize(const Picture& picture, int width, int height) {
    if (!IsValidPicture(picture) || !IsAllowedPictureSize(width, height)) {
        return {};
    }
    try {
        if (picture.width == width && picture.height == height) {
            return picture;
        }
        return AverageToSize(picture, width, height);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace kradin
