#pragma once
// The glyph cache's records and the fixed-size pools they come from. See
// glyph_cache.cpp.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/images/interfaces.h"
#include "ui/text/interfaces.h"

namespace ui::glyphs {

// Records are taken from blocks of kPerBlock and given back to a free list;
// blocks live until the pool goes.
template <class Record, std::size_t kPerBlock>
class RecordPool {
public:
    Record* Take() {
        if (free_.empty()) {
            blocks_.push_back(std::make_unique<Record[]>(kPerBlock));
            for (std::size_t i = kPerBlock; i-- > 0;) free_.push_back(&blocks_.back()[i]);
        }
        Record* record = free_.back();
        free_.pop_back();
        *record = Record();
        return record;
    }
    void Give(Record* record) {
        *record = Record();  // lets go of what the record's containers hold
        free_.push_back(record);
    }

private:
    std::vector<std::unique_ptr<Record[]>> blocks_;
    std::vector<Record*> free_;
};

struct Page;
struct Strip;

struct Glyph {
    std::uint16_t character = 0;
    int x = 0;
    int width = 0;
    Strip* strip = nullptr;
    std::uint32_t usedFrame = 0;
    Glyph* newer = nullptr;  // the font's list, most recently used first
    Glyph* older = nullptr;
};

struct Strip {
    int y = 0;
    Page* page = nullptr;
    std::vector<Glyph*> glyphs;  // by x
};

struct Page {
    IPortImage* texture = nullptr;  // a drawing surface made from the page parameters
    IPortImage* pixels = nullptr;   // the processor-side copy glyphs are drawn into
    int freeStrips = 0;
    std::vector<Strip*> strips;
};

struct Font {
    IVeFontReader* reader = nullptr;
    int cellHeight = 0;
    std::vector<Page*> pages;
    Glyph* newest = nullptr;
    Glyph* oldest = nullptr;
    std::unordered_map<std::uint16_t, Glyph*> byCharacter;
    std::uint32_t usedFrame = 0;
    bool ranOutOfRoom = false;  // during the frame in progress
};

inline constexpr std::size_t kFontsPerBlock = 3, kPagesPerBlock = 6, kStripsPerBlock = 48, kGlyphsPerBlock = 768;

}  // namespace ui::glyphs
