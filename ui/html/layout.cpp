// Cell layout. A line cursor walks the cell's objects: text flows word by
// word into fragments, images and tables take boxes, markers break lines
// or switch the alignment. Each finished line leaves a "_br" marker with
// the width it had and used, which the alignment pass reads to shift the
// line's boxes. The arithmetic is 64-bit: page attributes reach 1e9 and the
// game's settings are any integer, and results are clamped to 32 bits when
// stored.

#include "ui/html/layout.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace html {

namespace {

// SplitWords keeps at most this many characters of a word and drops the rest of it up to the next
// space.
constexpr std::size_t kLongestWord = 79;

// Tracks one cell's flow. x is the pen on the current line, y that line's top, W and H the room
// given, lineHeight the tallest box on the line so far, widest the largest x reached and bottom
// the lowest line top reached after a break. Finished entries go to objs.
struct LineCursor {
    std::int64_t x = 0, y = 0;
    std::int64_t W = 0, H = 0;
    std::int64_t lineHeight = 0, widest = 0, bottom = 0;
    IVeComArray* objs = nullptr;
    const LayoutSettings* settings = nullptr;

    // The marker records the room the line had ("_totalwidth") and what it used ("_width").
    // AlignLines takes their difference as the line's free space.
    void AppendBreak() {
        if (Ref<IVeObjHash> marker = NewObject("_br")) {
            StoreNumber(marker.get(), "_totalwidth", W);
            StoreNumber(marker.get(), "_width", x);
            AppendShared(objs, marker.get());
        }
    }
    // Nothing happens with no spacing and an empty line, so repeated breaks do not stack empty
    // lines. With spacing, even an empty line gets a marker. For example, y 0, lineHeight 12 and
    // spacing 2 give the next line y 14.
    void NewLine(std::int64_t spacing) {
        if (spacing == 0 && lineHeight == 0 && x == 0) return;
        AppendBreak();
        x = 0;
        y = y + lineHeight + spacing;
        lineHeight = 0;
        bottom = std::max(bottom, y);
    }
    // Fails when the cursor is already below H or the box is wider than a whole line. A box that
    // only overflows the remaining room wraps first. For example, W 100, x 70 and w 40 wrap,
    // leaving x at 40. The line top is checked against H, not the box's bottom.
    bool Place(std::int64_t w, std::int64_t h) {
        if (y > H || w > W) return false;
        if (x + w > W) {
            NewLine(settings->wrapSpacing);
            if (y > H) return false;
        }
        lineHeight = std::max(lineHeight, h);
        x += w;
        widest = std::max(widest, x);
        return true;
    }
    // Fits on an empty line but not after what this one holds.
    bool WrapsBefore(std::int64_t w) const { return y <= H && W >= w && W < w + x; }
};

// A closing marker is replaced in the output by a fresh object of the appended type. An opening
// one is stored as it stands.
struct MarkerRule {
    const char* type;
    const char* appended;  // null: the marker itself
};
constexpr MarkerRule kAlignmentMarkers[] = {
    {"left", nullptr},    {"center", nullptr},  {"right", nullptr},   {"top", nullptr},
    {"middle", nullptr},  {"bottom", nullptr},  {"/left", "left"},    {"/center", "left"},
    {"/right", "left"},   {"/top", "left"},     {"/middle", "left"},  {"/bottom", "left"},
};

// Splits only on spaces, and repeated spaces yield no empty words. For example, "a  bc" gives "a"
// and "bc".
std::vector<std::string> SplitWords(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; ; ++c) {
        if (*c == ' ' || *c == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == 0) break;
        } else if (word.size() < kLongestWord) {
            word.push_back(*c);
        }
    }
    return words;
}

// Flows one text object's words into "frag" entries. Each fragment is a run of words on one line,
// starting at a recorded position. Fragments go both into the text's "_frags" and the cell's
// laid-out list, so alignment shifts them.
class TextFlow {
public:
    TextFlow(LineCursor& cursor, IVeObjHash* text, LayoutContext& context) : c_(cursor), text_(text), context_(context) {}

    // "_frags" is set and the text listed before the reader is looked up, so text that cannot be
    // measured still has an empty "_frags".
    void Run() {
        Ref<IVeComArray> frags = NewArray();
        if (!frags) return;
        frags_ = frags.get();
        if (text_->Set("_frags", frags.get()) < 0) return;
        frags.Take();
        AppendShared(c_.objs, text_);
        // The reader is borrowed: the added reference is released at once, and the text's "_font"
        // entry keeps it alive.
        if (IVeUnknown* font = text_->Get("_font")) {
            void* asked = nullptr;
            if (font->QueryInterface(kIidFontReader, &asked) >= 0 && asked) {
                reader_ = static_cast<IVeFontReader*>(asked);
                reader_->Release();
            }
        }
        if (!reader_) return;  // nothing to measure with: the text takes no room
        // h_ is the font's "height", 0 without a "font" entry. s_, the space's advance, is the gap
        // charged before each later word.
        h_ = HashIn(text_, "font") ? HashIn(text_, "font")->GetInt("height", 0) : 0;
        s_ = context_.advances.Of(reader_, ' ');
        StartFragment();

        for (const std::string& word : SplitWords(text_->GetString("string", ""))) {
            // Each word spends one unit of the page's shared budget.
            if (--context_.budget < 0) return;
            std::string kept;
            const std::int64_t w = Measure(word, kept);
            if (!AddWord(kept, w)) return;
        }
        if (!fragment_.empty()) CloseFragment();
        // Unless "pad" is set to something other than 1, a space's width is placed after non-empty
        // line content, to separate it from what follows.
        if (text_->GetInt("pad", 1) == 1 && c_.x > 0) c_.Place(s_, 0);
    }

private:
    // Stops at the first character that would pass a whole line's width, so kept always fits an
    // empty line. For example, with W 50 and advances of 20, "abcd" keeps "ab" at width 40.
    std::int64_t Measure(const std::string& word, std::string& kept) {
        std::int64_t w = 0;
        for (char ch : word) {
            const std::int64_t advance = context_.advances.Of(reader_, static_cast<unsigned char>(ch));
            if (w + advance > c_.W) break;  // an over-wide word is cut where it overflows
            w += advance;
            kept.push_back(ch);
        }
        return w;
    }

    // False when the text object ends here.
    bool AddWord(const std::string& word, std::int64_t w) {
        // A fragment's first word breaks the line when, with a space, it would fit an empty line
        // but not this one. It then becomes the new fragment through PlaceFirst.
        if (fragment_.empty()) {
            if (c_.WrapsBefore(w + s_)) {
                c_.NewLine(c_.settings->wrapSpacing);
                StartFragment();
            }
            return PlaceFirst(word, w);
        }
        // A later word takes a space before it. If it would still fit an empty line but not here,
        // the fragment closes and a new one opens on the next line. Otherwise it extends the line
        // when it fits.
        if (c_.y <= c_.H) {
            if (c_.WrapsBefore(w + s_)) {
                CloseFragment();
                c_.NewLine(c_.settings->wrapSpacing);
                StartFragment();
                return PlaceFirst(word, w);
            }
            if (c_.W >= w + s_ + c_.x) {
                c_.lineHeight = std::max(c_.lineHeight, std::int64_t(h_));
                c_.x += w + s_;
                c_.widest = std::max(c_.widest, c_.x);
            }
        }
        // The word joins the fragment's string and width even when the cursor was not advanced:
        // below H, or with the word and space wider than a whole line.
        fragment_ += ' ';
        fragment_ += word;
        width_ += w + s_;
        return true;
    }

    // Returns false when Place refuses, which ends the text object.
    bool PlaceFirst(const std::string& word, std::int64_t w) {
        if (!c_.Place(w, h_)) return false;
        fragment_ = word;
        width_ = w;
        return true;
    }

    // Records where the fragment's first word will go.
    void StartFragment() {
        startX_ = c_.x;
        startY_ = c_.y;
    }

    // The fragment's height is the font height, whatever the line's height.
    void CloseFragment() {
        if (Ref<IVeObjHash> frag = NewObject("frag")) {
            StoreNumber(frag.get(), "_x", startX_);
            StoreNumber(frag.get(), "_y", startY_);
            StoreNumber(frag.get(), "_width", width_);
            StoreNumber(frag.get(), "_height", h_);
            frag->SetString("_string", fragment_.c_str());
            AppendShared(frags_, frag.get());
            AppendShared(c_.objs, frag.get());
        }
        fragment_.clear();
        width_ = 0;
    }

    LineCursor& c_;
    IVeObjHash* text_;
    LayoutContext& context_;
    IVeComArray* frags_ = nullptr;
    IVeFontReader* reader_ = nullptr;
    std::int32_t h_ = 0;
    std::int64_t s_ = 0;
    std::string fragment_;
    std::int64_t width_ = 0, startX_ = 0, startY_ = 0;
};

// Clears an earlier layout's box, so an object that does not fit this time has no "_x". Hit
// testing skips such objects.
void RemovePlacement(IVeObjHash* object) {
    for (const char* key : {"_x", "_y", "_width", "_height"}) Drop(object, key);
}

void SetPlacement(IVeObjHash* object, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    StoreNumber(object, "_x", x);
    StoreNumber(object, "_y", y);
    StoreNumber(object, "_width", w);
    StoreNumber(object, "_height", h);
}

// The size comes from the image's own "width" and "height" first, then from its "src" entry, else
// 0. An image that Place refuses is left without a box and is not listed.
void PlaceImage(LineCursor& c, IVeObjHash* image) {
    RemovePlacement(image);
    IVeObjHash* source = HashIn(image, "src");
    const std::int64_t w = image->Contains("width") ? image->GetInt("width", 0) : source ? source->GetInt("width", 0) : 0;
    const std::int64_t h = image->Contains("height") ? image->GetInt("height", 0) : source ? source->GetInt("height", 0) : 0;
    if (c.WrapsBefore(w)) c.NewLine(c.settings->wrapSpacing);
    const std::int64_t x0 = c.x, y0 = c.y;
    if (!c.Place(w, h)) return;
    SetPlacement(image, x0, y0, w, h);
    AppendShared(c.objs, image);
}

// The table is sized against the cell's whole room, not what is left on the line.
void PlaceTable(LineCursor& c, IVeObjHash* table, LayoutContext& context) {
    std::int64_t w = 0, h = 0;
    if (SizeTable(table, c.W, c.H, context, w, h) < 0) {
        RemovePlacement(table);
        return;
    }
    // The table takes a line of its own, with tableSpacing before and after. x0 is always 0:
    // NewLine either resets x or returns with x already 0.
    c.NewLine(c.settings->tableSpacing);
    const std::int64_t top = c.y;
    if (top > c.H || w > c.W) {
        RemovePlacement(table);
        return;
    }
    c.lineHeight = std::max(c.lineHeight, h);
    const std::int64_t x0 = c.x;
    c.x += w;
    c.widest = std::max(c.widest, c.x);
    SetPlacement(table, x0, top, w, h);
    AppendShared(c.objs, table);
    // Ends the table's line. For example, top 20, h 50 and spacing 0 move the next line to y 70.
    c.NewLine(c.settings->tableSpacing);
}

// Shifts each line's boxes by its alignment: horizontally within the
// width the line had, vertically within the cell's height.
void AlignLines(IVeObjHash* cell, IVeComArray* objs, std::int64_t contentHeight) {
    // The horizontal mode and the vertical shift v carry over from line to line until another
    // marker changes them. "middle" with a cell "_height" of 100 and content 40 gives v 30.
    enum class Mode { kLeft, kCenter, kRight } mode = Mode::kLeft;
    std::int64_t v = 0;
    const std::int64_t cellHeight = cell->GetInt("_height", 0);
    const std::int32_t count = objs->GetCount();
    for (std::int32_t i = 0; i < count;) {
        IVeObjHash* entry = HashAt(objs, i);
        const char* type = TypeOf(entry);
        if (!std::strcmp(type, "left")) mode = Mode::kLeft;
        else if (!std::strcmp(type, "center")) mode = Mode::kCenter;
        else if (!std::strcmp(type, "right")) mode = Mode::kRight;
        else if (!std::strcmp(type, "top")) v = 0;
        else if (!std::strcmp(type, "middle")) v = (cellHeight - contentHeight) / 2;
        else if (!std::strcmp(type, "bottom")) v = cellHeight - contentHeight;
        // Opening markers and breaks are stepped over one by one. Closing markers were stored as
        // "left" objects, which match an opening rule and are stepped over too.
        bool lineControl = !std::strcmp(type, "_br");
        for (const MarkerRule& rule : kAlignmentMarkers) lineControl = lineControl || (!rule.appended && !std::strcmp(type, rule.type));
        if (lineControl) {
            ++i;
            continue;
        }
        // A line runs from here up to the next "_br".
        std::int32_t end = i;
        while (end < count && !IsType(HashAt(objs, end), "_br")) ++end;
        std::int64_t offset = 0;
        if (IVeObjHash* marker = HashAt(objs, end); marker && mode != Mode::kLeft) {
            // Right shifts by the whole free space and center by floor(free / 2). For example, a
            // line given 100 that used 60 moves by 40 or 20, and free -3 centres by -2.
            const std::int64_t free = std::int64_t(marker->GetInt("_totalwidth", 0)) - marker->GetInt("_width", 0);
            offset = mode == Mode::kRight ? free : (free >= 0 ? free / 2 : -((-free + 1) / 2));
        }
        for (std::int32_t k = i; k < end; ++k) {
            IVeObjHash* moved = HashAt(objs, k);
            if (moved && moved->Contains("_x")) StoreNumber(moved, "_x", std::int64_t(moved->GetInt("_x", 0)) + offset);
            if (moved && moved->Contains("_y")) StoreNumber(moved, "_y", std::int64_t(moved->GetInt("_y", 0)) + v);
        }
        // Resumes past the line's "_br".
        i = end + 1;
    }
}

}  // namespace

// Missing keys keep the same defaults as the struct.
LayoutSettings LayoutSettings::From(IVeObjHash* settings) {
    LayoutSettings out;
    if (!settings) return out;
    out.brSpacing = settings->GetInt("brspacing", 0);
    out.paragraphSpacing = settings->GetInt("paragraphspacing", 3);
    out.alignmentSpacing = settings->GetInt("alignmentspacing", 0);
    out.tableSpacing = settings->GetInt("tablespacing", 0);
    out.wrapSpacing = settings->GetInt("wrapspacing", 2);
    return out;
}

// For example, 3000000000 is stored as 2147483647.
void StoreNumber(IVeObjHash* object, const char* key, std::int64_t value) {
    object->SetInt(key, std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max())));
}

VeResult LayoutCell(IVeObjHash* cell, std::int64_t W, std::int64_t H, LayoutContext& context, std::int64_t& width,
                    std::int64_t& height) {
    width = height = 0;
    // The cell itself costs one unit of the budget.
    if (!IsType(cell, "cell") || --context.budget < 0) return kVeFail;
    Ref<IVeComArray> laidOut = NewArray();
    if (!laidOut || cell->Set("_objs", laidOut.get()) < 0) return kVeOutOfMemory;
    LineCursor c;
    c.W = W;
    c.H = H;
    // From here the cursor writes into the cell's new "_objs", which replaces the earlier layout's
    // list.
    c.objs = laidOut.Take();
    c.settings = &context.settings;

    IVeComArray* objs = ArrayIn(cell, "objs");
    const std::int32_t count = objs ? objs->GetCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        IVeObjHash* object = HashAt(objs, i);
        // A null entry or a spent budget stops the walk. The lines so far are still closed and
        // aligned, and the result is kVeOk.
        if (!object || --context.budget < 0) break;
        const char* type = TypeOf(object);
        if (!std::strcmp(type, "br")) {
            c.NewLine(context.settings.brSpacing);
        } else if (!std::strcmp(type, "p")) {
            c.NewLine(context.settings.paragraphSpacing);
        } else if (!std::strcmp(type, "text")) {
            TextFlow(c, object, context).Run();
        } else if (!std::strcmp(type, "image")) {
            PlaceImage(c, object);
        } else if (!std::strcmp(type, "table")) {
            PlaceTable(c, object, context);
        } else {
            // Alignment markers start a line with alignmentSpacing. Any other type is ignored.
            for (const MarkerRule& rule : kAlignmentMarkers) {
                if (std::strcmp(type, rule.type) != 0) continue;
                c.NewLine(context.settings.alignmentSpacing);
                if (!rule.appended) AppendShared(c.objs, object);
                else if (Ref<IVeObjHash> left = NewObject(rule.appended)) AppendShared(c.objs, left.get());
                break;
            }
        }
    }
    if (c.lineHeight != 0 || c.x != 0) {
        c.AppendBreak();
        c.bottom += c.lineHeight;
    }
    width = c.widest;
    height = c.bottom;
    AlignLines(cell, c.objs, height);
    return kVeOk;
}

VeResult LayoutPage(IVeObjHash* root, std::int32_t width, std::int32_t height, IVeObjHash* settings) {
    IVeObjHash* body = HashIn(root, "cell");
    if (!body) return kVeFail;
    // The default applies only when both sizes are non-positive. Otherwise they are passed on as
    // given.
    if (width <= 0 && height <= 0) width = 800, height = 600;
    body->SetInt("_totalwidth", width);
    body->SetInt("_totalheight", height);
    LayoutContext context;
    context.settings = LayoutSettings::From(settings);
    std::int64_t laidWidth = 0, laidHeight = 0;
    const VeResult result = LayoutCell(body, width, height, context, laidWidth, laidHeight);
    // The sizes are stored even when the cell fails; LayoutCell has zeroed them.
    StoreNumber(body, "_width", laidWidth);
    StoreNumber(body, "_height", laidHeight);
    return result;
}

}  // namespace html
