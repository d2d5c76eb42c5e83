/*
 * Keeps finished glyph layouts by font id, text, rectangle and format, so LayoutText runs only for
 * a combination not held. Lookups use a KeyView that borrows the caller's text; a string is copied
 * only on a miss. The map and order_ change together, and a hit does not renew an entry's age.
 */
#include "platform/font/font.h"

#include <functional>

namespace kradin {

namespace {

void Mix(std::size_t& hash, std::size_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
}

} // namespace

std::size_t TextLayoutCache::KeyHash::operator()(const KeyView& key) const {
    std::size_t hash = std::hash<std::string_view>{}(key.text);
    Mix(hash, std::hash<std::uint64_t>{}(key.font));
    for (const int edge : {key.rect.left, key.rect.top, key.rect.right, key.rect.bottom}) {
        Mix(hash, std::hash<int>{}(edge));
    }
    Mix(hash, std::hash<unsigned>{}(key.format));
    return hash;
}

// Goes through View so that a stored key and a borrowed one with equal contents hash alike, which
// find needs.
std::size_t TextLayoutCache::KeyHash::operator()(const Key& key) const {
    return (*this)(View(key));
}

bool TextLayoutCache::KeyEqual::operator()(const KeyView& a, const KeyView& b) const {
    return a.font == b.font && a.format == b.format && a.rect == b.rect && a.text == b.text;
}

bool TextLayoutCache::KeyEqual::operator()(const Key& a, const KeyView& b) const {
    return (*this)(View(a), b);
}

bool TextLayoutCache::KeyEqual::operator()(const KeyView& a, const Key& b) const {
    return (*this)(a, View(b));
}

bool TextLayoutCache::KeyEqual::operator()(const Key& a, const Key& b) const {
    return (*this)(View(a), View(b));
}

// Zero becomes one; otherwise the first miss would evict from an empty queue.
TextLayoutCache::TextLayoutCache(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

const std::vector<GlyphQuad>& TextLayoutCache::Layout(Font& font, std::string_view text,
                                                      const TextRect& rect, unsigned format) {
    const KeyView view{font.Id(), text, rect, format};
    if (const auto found = layouts_.find(view); found != layouts_.end()) {
        return found->second;
    }
    if (layouts_.size() >= capacity_) {
        // The front pointer refers to a key inside the map, so it is read before the erase.
        layouts_.erase(layouts_.find(View(*order_.front())));
        order_.pop_front();
    }
    const auto inserted = layouts_
                              .emplace(Key{font.Id(), std::string(text), rect, format},
                                       LayoutText(font, text, rect, format))
                              .first;
    // Rehashing does not move map elements, so this pointer holds until its entry is erased.
    order_.push_back(&inserted->first);
    return inserted->second;
}

} // namespace kradin
