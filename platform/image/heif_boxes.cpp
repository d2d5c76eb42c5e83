#include "platform/image/heif_boxes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace kradin {
namespace {

using Bytes = std::span<const std::uint8_t>;

// A big-endian number of `size` bytes (0 to 8) at `at`; nothing when it lies outside.
std::optional<std::uint64_t> Number(Bytes data, std::uint64_t at, unsigned size) {
    if (at > data.size() || data.size() - at < size) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) {
        value = value << 8 | data[at + i];
    }
    return value;
}

struct Box {
    std::string_view type;
    Bytes payload;
};

// The boxes laid one after another in `data`, up to the first that does not fit.
std::vector<Box> Children(Bytes data) {
    std::vector<Box> boxes;
    std::uint64_t at = 0;
    while (const auto size32 = Number(data, at, 4)) {
        if (data.size() - at < 8) {
            break;
        }
        std::uint64_t size = *size32;
        std::uint64_t header = 8;
        if (size == 1) {
            const auto large = Number(data, at + 8, 8);
            if (!large) {
                break;
            }
            size = *large;
            header = 16;
        } else if (size == 0) {
            size = data.size() - at;
        }
        if (size < header || size > data.size() - at) {
            break;
        }
        boxes.push_back({std::string_view(reinterpret_cast<const char*>(data.data() + at + 4), 4),
                         data.subspan(at + header, size - header)});
        at += size;
    }
    return boxes;
}

std::optional<Bytes> Child(Bytes data, std::string_view type) {
    for (const Box& box : Children(data)) {
        if (box.type == type) {
            return box.payload;
        }
    }
    return std::nullopt;
}

// A full box's payload after its version and flags.
std::optional<Bytes> FullBoxContent(std::optional<Bytes> payload) {
    if (!payload || payload->size() < 4) {
        return std::nullopt;
    }
    return payload->subspan(4);
}

// The contents of every top-level meta box. libheif goes by the last one, so a file that has more
// is checked by each.
std::vector<Bytes> MetaBoxes(Bytes data) {
    std::vector<Bytes> metas;
    for (const Box& box : Children(data)) {
        if (const auto meta = box.type == "meta" ? FullBoxContent(box.payload) : std::nullopt) {
            metas.push_back(*meta);
        }
    }
    return metas;
}

void AddIspeSizes(Bytes meta, std::vector<HeaderSize>& sizes) {
    const auto properties = Child(meta, "iprp");
    const auto container = properties ? Child(*properties, "ipco") : std::nullopt;
    if (!container) {
        return;
    }
    for (const Box& box : Children(*container)) {
        const auto width = Number(box.payload, 4, 4);
        const auto height = Number(box.payload, 8, 4);
        if (box.type == "ispe" && width && height) {
            sizes.push_back(
                {static_cast<std::int64_t>(*width), static_cast<std::int64_t>(*height)});
        }
    }
}

struct Item {
    std::uint32_t id = 0;
    std::string_view type;
};

// The items of the item table, each with the type its entry gives (an entry of version 0 or 1
// gives none). libheif reads every entry there is unless the table says it holds none.
std::vector<Item> Items(Bytes meta) {
    std::vector<Item> items;
    const auto payload = Child(meta, "iinf");
    if (!payload || payload->empty()) {
        return items;
    }
    const unsigned countSize = (*payload)[0] == 0 ? 2 : 4;
    const auto entries = FullBoxContent(payload);
    const auto count = entries ? Number(*entries, 0, countSize) : std::nullopt;
    if (!count || *count == 0) {
        return items;
    }
    for (const Box& entry : Children(entries->subspan(countSize))) {
        if (entry.type != "infe" || entry.payload.empty() || entry.payload[0] < 2) {
            continue;
        }
        const unsigned idSize = entry.payload[0] == 2 ? 2 : 4;
        const auto id = Number(entry.payload, 4, idSize);
        const std::uint64_t typeAt = 4 + idSize + 2;
        if (!id || entry.payload.size() < typeAt + 4) {
            continue;
        }
        items.push_back(
            {static_cast<std::uint32_t>(*id),
             std::string_view(reinterpret_cast<const char*>(entry.payload.data() + typeAt), 4)});
    }
    return items;
}

struct DerivedItem {
    std::uint32_t id = 0;
    bool overlay = false;
};

// The items whose type makes a canvas: grids of tiles and overlays.
std::vector<DerivedItem> DerivedItems(Bytes meta) {
    std::vector<DerivedItem> derived;
    for (const Item& item : Items(meta)) {
        if (item.type == "grid" || item.type == "iovl") {
            derived.push_back({item.id, item.type == "iovl"});
        }
    }
    return derived;
}

struct ItemData {
    std::uint32_t id = 0;
    bool inIdat = false;
    std::uint64_t offset = 0;
};

// How an item's data is found: at an offset in the file, in the idat box, or inside another
// item, which is not followed here.
enum class Construction { FileOffset = 0, IdatOffset = 1 };

// The bytes libheif reads for an iloc field of the given size: it reads 4 and 8 bytes only, a
// size it has no reading for (1 and 2 among them) reads nothing and gives 0, and the fields
// after it are read from there.
unsigned FieldBytes(unsigned size) {
    return size == 4 || size == 8 ? size : 0;
}

// Where each item's first extent begins, from the iloc box, read as libheif reads it.
std::vector<ItemData> ItemLocations(Bytes meta) {
    std::vector<ItemData> locations;
    const auto payload = Child(meta, "iloc");
    if (!payload || payload->size() < 8) {
        return locations;
    }
    const Bytes iloc = *payload;
    const unsigned version = iloc[0];
    const unsigned offsetSize = FieldBytes(iloc[4] >> 4);
    const unsigned lengthSize = FieldBytes(iloc[4] & 15u);
    const unsigned baseSize = FieldBytes(iloc[5] >> 4);
    // libheif reads an extent's index from version 2 on only, though version 1 gives its size
    // too, and takes a version it does not know as the latest.
    const unsigned indexSize = version >= 2 ? FieldBytes(iloc[5] & 15u) : 0;
    const unsigned idSize = version < 2 ? 2 : 4;
    std::uint64_t at = 6;
    const auto count = Number(iloc, at, idSize);
    if (!count) {
        return locations;
    }
    at += idSize;
    for (std::uint64_t item = 0; item < *count; ++item) {
        ItemData location;
        const auto id = Number(iloc, at, idSize);
        at += idSize;
        std::uint64_t method = 0;
        if (version >= 1) {
            const auto stored = Number(iloc, at, 2);
            if (!stored) {
                break;
            }
            method = *stored & 15u;
            at += 2;
        }
        location.inIdat = method == static_cast<std::uint64_t>(Construction::IdatOffset);
        at += 2; // data reference index
        const auto base = Number(iloc, at, baseSize);
        at += baseSize;
        const auto extents = Number(iloc, at, 2);
        at += 2;
        if (!id || !base || !extents) {
            break;
        }
        const std::uint64_t extentSize = indexSize + offsetSize + lengthSize;
        const auto offset = Number(iloc, at + indexSize, offsetSize);
        const bool followed = method <= static_cast<std::uint64_t>(Construction::IdatOffset);
        if (*extents > 0 && offset && followed) {
            location.id = static_cast<std::uint32_t>(*id);
            location.offset = *base + *offset;
            locations.push_back(location);
        }
        at += *extents * extentSize;
    }
    return locations;
}

// The data an item kept in the idat box is read from: libheif reads an extent that runs past
// the box's end on into the file, so the rest of the file is taken with it.
Bytes IdatSource(Bytes data, Bytes meta) {
    const auto idat = Child(meta, "idat");
    if (!idat) {
        return {};
    }
    return data.subspan(static_cast<std::size_t>(idat->data() - data.data()));
}

// A grid's descriptor: version, flags, rows and columns less one, then the output size, 32 bits
// each when the flags' lowest bit is set, else 16. An overlay's has four 16-bit fill values
// before its size.
std::optional<HeaderSize> CanvasSize(Bytes descriptor, bool overlay) {
    const auto flags = Number(descriptor, 1, 1);
    if (!flags) {
        return std::nullopt;
    }
    const unsigned size = (*flags & 1u) != 0 ? 4 : 2;
    const std::uint64_t at = overlay ? 2 + 8 : 4;
    const auto width = Number(descriptor, at, size);
    const auto height = Number(descriptor, at + size, size);
    if (!width || !height) {
        return std::nullopt;
    }
    return HeaderSize{static_cast<std::int64_t>(*width), static_cast<std::int64_t>(*height)};
}

void AddCanvasSizes(Bytes data, Bytes meta, std::vector<HeaderSize>& sizes) {
    const std::vector<DerivedItem> derived = DerivedItems(meta);
    if (derived.empty()) {
        return;
    }
    const Bytes idat = IdatSource(data, meta);
    for (const ItemData& location : ItemLocations(meta)) {
        for (const DerivedItem& item : derived) {
            const Bytes source = location.inIdat ? idat : data;
            if (location.id != item.id || location.offset >= source.size()) {
                continue;
            }
            if (const auto canvas = CanvasSize(source.subspan(location.offset), item.overlay)) {
                sizes.push_back(*canvas);
            }
        }
    }
}

// The item types this libheif decodes as pictures: coded ones and the three derived from others.
// It keeps no picture for an item of any other type, JPEG among them, and one asked for is
// taken for granted.
constexpr std::array<std::string_view, 5> pictureTypes{"hvc1", "av01", "grid", "iovl", "iden"};

// Whether every entry the item table has for `id` is of a picture type, and there is one.
bool IsPicture(const std::vector<Item>& items, std::uint32_t id) {
    bool found = false;
    for (const Item& item : items) {
        if (item.id != id) {
            continue;
        }
        if (std::find(pictureTypes.begin(), pictureTypes.end(), item.type) == pictureTypes.end()) {
            return false;
        }
        found = true;
    }
    return found;
}

// The primary item's id: 16 bits in version 0 of its box, else 32.
std::optional<std::uint32_t> PrimaryItem(Bytes meta) {
    const auto payload = Child(meta, "pitm");
    if (!payload || payload->empty()) {
        return std::nullopt;
    }
    const auto id = Number(*payload, 4, (*payload)[0] == 0 ? 2 : 4);
    return id ? std::optional(static_cast<std::uint32_t>(*id)) : std::nullopt;
}

// The items each item derives its picture from (its 'dimg' references): the tiles of a grid, the
// layers of an overlay, the source of a rotated or cropped picture. libheif reads the references
// one after another from their headers on, whatever size each says it has, so they are read so
// here too. Ids are 16 bits in version 0 of the reference box, else 32.
std::vector<std::uint32_t> DerivedFromItems(Bytes meta) {
    std::vector<std::uint32_t> ids;
    const auto payload = Child(meta, "iref");
    const auto references = FullBoxContent(payload);
    if (!references) {
        return ids;
    }
    const unsigned idSize = (*payload)[0] == 0 ? 2 : 4;
    std::uint64_t at = 0;
    while (at < references->size()) {
        const auto size = Number(*references, at, 4);
        if (!size || references->size() - at < 8) {
            break;
        }
        const std::string_view type(reinterpret_cast<const char*>(references->data() + at + 4), 4);
        at += 8 + (*size == 1 ? 8 : 0) + (type == "uuid" ? 16 : 0);
        const auto count = Number(*references, at + idSize, 2);
        if (!count) {
            break;
        }
        at += idSize + 2;
        for (std::uint64_t i = 0; i < *count && at < references->size(); ++i, at += idSize) {
            const auto id = Number(*references, at, idSize);
            if (id && type == "dimg") {
                ids.push_back(static_cast<std::uint32_t>(*id));
            }
        }
    }
    return ids;
}

} // namespace

std::vector<HeaderSize> ClaimedHeifSizes(std::span<const std::uint8_t> data) {
    std::vector<HeaderSize> sizes;
    for (const Bytes meta : MetaBoxes(data)) {
        AddIspeSizes(meta, sizes);
        AddCanvasSizes(data, meta, sizes);
    }
    return sizes;
}

std::optional<std::uint32_t> MissingHeifPicture(std::span<const std::uint8_t> data) {
    for (const Bytes meta : MetaBoxes(data)) {
        const std::vector<Item> items = Items(meta);
        std::vector<std::uint32_t> wanted = DerivedFromItems(meta);
        if (const auto primary = PrimaryItem(meta)) {
            wanted.insert(wanted.begin(), *primary);
        }
        for (const std::uint32_t id : wanted) {
            if (!IsPicture(items, id)) {
                return id;
            }
        }
    }
    return std::nullopt;
}

} // namespace kradin
