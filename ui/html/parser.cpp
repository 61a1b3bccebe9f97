// The page parser. The browser knows a fixed set of tags: a head that may
// carry a "state" for the menu code, a body whose content is text runs,
// text-state tags (b, i, u, nopad), markers (br, p, center), fonts, links,
// images and tables of cells that hold content again. Everything else is
// skipped. Parsing builds the page model directly: content objects go into
// their cell's "objs" and the root's "objs", text and images inside a link
// into the link's "objs" as well.
//
// A malformed attribute (no "=", or an unreadable colour in a table cell)
// stops the whole parse where it stands; what was built stays, and the page
// is laid out as it is. So does a table nested past kMaxTableDepth.

#include "ui/html/parser.h"

#include <iterator>
#include <string>

#include "ui/html/tokenizer.h"
#include "ui/html/values.h"

namespace html {

namespace {

// A tag that sets one text flag on the root; ParseTextRun copies the flags onto each new text
// object, so a flag covers text until its closing tag, e.g. "<nopad>" sets "pad" 0 and "</nopad>"
// sets it back to 1.
struct StateTag {
    const char* name;
    const char* key;
    int value;
};
constexpr StateTag kStateTags[] = {
    {"b", "bold", 1},       {"/b", "bold", 0},       {"i", "italic", 1},   {"/i", "italic", 0},
    {"u", "underlined", 1}, {"/u", "underlined", 0}, {"nopad", "pad", 0}, {"/nopad", "pad", 1},
};
// Each becomes a content object whose type is the tag itself, so "</center>" yields a "/center"
// object.
constexpr const char* kMarkerTags[] = {"br", "p", "center", "/center"};
// Checked after quotes are removed but not lower-cased, so "Center" matches none and adds no
// marker.
constexpr const char* kCellAlignments[] = {"left", "center", "right", "justify", "top", "middle", "bottom", "baseline"};
// Stored on the root as integers under the attribute's own name.
constexpr const char* kBodyColours[] = {"bgcolor", "text", "link", "vlink", "alink"};
// Stored on the table through StoreNumber; any other table attribute is read and dropped.
constexpr const char* kTableNumbers[] = {"width", "height", "border", "cellpadding", "cellspacing"};
constexpr const char* kImageNumbers[] = {"border", "width", "height"};
// Copied from the root onto every text object; NewPageRoot starts them at 0 except "pad", which
// starts at 1.
constexpr const char* kTextState[] = {"italic", "bold", "underlined", "pad"};

// Exact, case-sensitive comparison; callers lower-case tag and attribute names before asking.
template <std::size_t N>
bool OneOf(const std::string& text, const char* const (&names)[N]) {
    for (const char* name : names)
        if (text == name) return true;
    return false;
}

// Reads the token stream once, front to back, writing straight into the root it borrows; the fixed
// entries are looked up at construction, so the root must come from NewPageRoot.
class PageParser {
public:
    PageParser(IVeStream* stream, IVeObjHash* root)
        : tokens_(stream), root_(root), rootObjs_(ArrayIn(root, "objs")), images_(HashIn(root, "images")),
          links_(ArrayIn(root, "links")), fontStack_(ArrayIn(root, "fontstack")) {}

    void ParseDocument() {
        IVeObjHash* body = HashIn(root_, "cell");
        // Without any one fixed entry nothing is parsed and the root stays as it was made.
        if (!rootObjs_ || !images_ || !links_ || !fontStack_ || !body) return;
        std::string name;
        // Text and tags before the body are skipped; only head and body tags are looked at, and
        // nothing after the body's content is read.
        while (tokens_.SkipTo("<")) {
            if (!Next(name)) return;
            name = LowerAscii(name);
            if (name == "head") {
                ParseHead();
            } else if (name == "body") {
                ParseBodyAttributes();
                ParseCellContent(body, 0);
                return;
            }
            if (stopped_) return;
        }
    }

private:
    enum class Attribute { kEnd, kRead };

    // Every read goes through here, so after Stop each loop unwinds as its next read fails.
    bool Next(std::string& token) { return !stopped_ && tokens_.Next(token); }
    void Stop() { stopped_ = true; }
    bool SkipToTagEnd() { return !stopped_ && tokens_.SkipTo(">"); }

    // Reads "name =" and leaves the value to the caller; kEnd at ">" or at
    // the end of the source. A missing "=" stops the parse.
    Attribute ReadAttributeName(std::string& name) {
        std::string token;
        if (!Next(token) || token == ">") return Attribute::kEnd;
        name = LowerAscii(token);
        // A name at the very end of the source ends the attributes without a stop.
        if (!Next(token)) return Attribute::kEnd;
        if (token != "=") {
            Stop();
            return Attribute::kEnd;
        }
        return Attribute::kRead;
    }

    // Accepts "#" followed by a hex token, a lone quote token then the value (a "#" in between
    // skipped), or one token that starts with a quote; anything else, such as a bare red, fails.
    // Body and font ignore a failure, while a table cell stops the parse on it.
    bool ReadColour(std::int32_t& colour) {
        std::string token;
        if (!Next(token)) return false;
        if (token == "#") return Next(token) && ColourFromHex(token, colour);
        if (token == "\"") {
            if (!Next(token)) return false;
            if (token == "#" && !Next(token)) return false;
            return ColourFromQuoted(token, colour);
        }
        return !token.empty() && token[0] == '"' && ColourFromQuoted(token, colour);
    }

    // The raster entry of a source (as written, quotes included), shared
    // by every image of the page that names it.
    IVeObjHash* RasterEntry(const std::string& source) {
        if (IVeObjHash* entry = HashIn(images_, source.c_str())) return entry;
        Ref<IVeObjHash> entry = NewObject("raster");
        if (!entry || entry->SetString("src", source.c_str()) < 0) return nullptr;
        IVeObjHash* borrowed = entry.get();
        // If "images" refuses it, the Ref releases the new entry; after Take the entry is owned by
        // "images" and the pointer returned is borrowed from there.
        if (images_->Set(source.c_str(), entry.get()) < 0) return nullptr;
        entry.Take();
        return borrowed;
    }

    // False only when the source has no value token; an entry that cannot be made is left out and
    // parsing goes on.
    bool StoreRasterEntry(IVeObjHash* owner, const char* key) {
        std::string value;
        if (!Next(value)) return false;
        if (IVeObjHash* entry = RasterEntry(value)) StoreShared(owner, key, entry);
        return true;
    }

    // The value goes through WithoutQuotes before DecimalValue; false only when no value token is
    // left.
    bool StoreNumber(IVeObjHash* owner, const std::string& key) {
        std::string value;
        if (!Next(value)) return false;
        owner->SetInt(key.c_str(), DecimalValue(WithoutQuotes(value)));
        return true;
    }

    // Each content object gains one reference per holder: its cell's "objs", the root's "objs"
    // (the list preparation walks), and, when inLink is set, the "objs" of the link that the
    // root's "curlink" names.
    void AddContent(IVeObjHash* cell, IVeObjHash* object, bool inLink) {
        AppendShared(ArrayIn(cell, "objs"), object);
        AppendShared(rootObjs_, object);
        if (inLink) AppendShared(ArrayIn(HashIn(root_, "curlink"), "objs"), object);
    }

    // Markers never join a link; one that cannot be made is left out without stopping.
    void AddMarker(IVeObjHash* cell, const char* type) {
        if (Ref<IVeObjHash> marker = NewObject(type)) AddContent(cell, marker.get(), false);
    }

    // Reads tags until "</head>" or the end of the source. Only "<state>" counts: the one token
    // after it becomes the page property "state", and anything else in the head is skipped.
    void ParseHead() {
        SkipToTagEnd();
        std::string name, text;
        while (!stopped_ && tokens_.SkipTo("<")) {
            if (!Next(name)) return;
            name = LowerAscii(name);
            if (!SkipToTagEnd() || name == "/head") return;
            if (name != "state" || !Next(text)) continue;
            // An empty state, where the next tag follows at once, is put back so the loop reads
            // that tag.
            if (text == "<") {
                tokens_.PushBack(text);
                continue;
            }
            if (IVeObjHash* properties = HashIn(root_, "pageproperties")) properties->SetString("state", text.c_str());
        }
    }

    // Runs until ">" or a stop; the value of any other attribute is read and dropped.
    void ParseBodyAttributes() {
        std::string name, value;
        while (ReadAttributeName(name) == Attribute::kRead) {
            if (OneOf(name, kBodyColours)) {
                std::int32_t colour = 0;
                if (ReadColour(colour)) root_->SetInt(name.c_str(), colour);
            } else if (name == "background") {
                if (!StoreRasterEntry(root_, "background")) return;
            } else if (!Next(value)) {
                return;
            }
        }
    }

    // Parses a cell's content up to the end of the source or the tag that closes it. depth counts
    // the tables around the cell, 0 for the body. Closing tags of a row or table are pushed back
    // for the row and table parsers, which read them after this returns.
    void ParseCellContent(IVeObjHash* cell, int depth) {
        std::string token, name;
        while (Next(token)) {
            if (token != "<") {
                // The token goes back so ParseTextRun starts its run with it.
                tokens_.PushBack(std::move(token));
                ParseTextRun(cell);
                continue;
            }
            if (!Next(name)) return;
            const std::string tag = LowerAscii(name);
            if (tag == "table") {
                ParseTable(cell, depth);
            } else if (tag == "/body" || tag == "/td" || tag == "/th") {
                SkipToTagEnd();
                return;
            } else if (tag == "/tr") {
                // Pushed in reverse, so the next reads are "<" then "/tr".
                tokens_.PushBack("/tr");
                tokens_.PushBack("<");
                return;
            } else if (tag == "/table") {
                // "</tr></table>": a row left open is closed before its table.
                for (const char* pushed : {"/table", "<", ">", "/tr", "<"}) tokens_.PushBack(pushed);
                // Read order is "<", "/tr", ">", "<", "/table": ParseRow takes the made-up "</tr>"
                // and its ">", then ParseTable finds "</table>" and consumes the real ">" still in
                // the stream.
                return;
            } else {
                ParseInlineTag(cell, tag);
            }
        }
    }

    // Joins the tokens up to the next "<" with single spaces, entities replaced, so the tokens
    // Hello and world give "Hello world".
    void ParseTextRun(IVeObjHash* cell) {
        std::string text, token;
        while (Next(token)) {
            if (token == "<") {
                tokens_.PushBack(std::move(token));
                break;
            }
            if (!text.empty()) text.push_back(' ');
            text += ReplaceEntities(token);
        }
        bool visible = false;
        // A run is kept only if some byte is above the space character; the unsigned cast counts
        // bytes from 0x80 up as visible.
        for (char c : text) visible = visible || static_cast<unsigned char>(c) > ' ';
        if (!visible) return;
        Ref<IVeObjHash> object = NewObject("text");
        // The text shares the font record now on top of the stack; later font tags push new
        // records, so this text keeps its font.
        IVeObjHash* font = HashAt(fontStack_, fontStack_->GetCount() - 1);
        if (!object || object->SetString("string", text.c_str()) < 0 || !StoreShared(object.get(), "font", font))
            return;
        // A snapshot of the flags at this point; later state tags do not change this text.
        for (const char* key : kTextState) object->SetInt(key, root_->GetInt(key, 0));
        AddContent(cell, object.get(), true);
    }

    // State tags are tried first; an unknown tag is skipped to its ">" with its attributes unread.
    void ParseInlineTag(IVeObjHash* cell, const std::string& tag) {
        for (const StateTag& state : kStateTags) {
            if (tag == state.name) {
                root_->SetInt(state.key, state.value);
                SkipToTagEnd();
                return;
            }
        }
        if (OneOf(tag, kMarkerTags)) {
            AddMarker(cell, tag.c_str());
            SkipToTagEnd();
        } else if (tag == "font") {
            ParseFont();
        } else if (tag == "/font") {
            // The base font from NewPageRoot is never removed, so an extra "</font>" does nothing.
            if (fontStack_->GetCount() > 1) fontStack_->RemoveAt(fontStack_->GetCount() - 1);
            SkipToTagEnd();
        } else if (tag == "a") {
            ParseLink();
        } else if (tag == "/a") {
            // Ends the open link: later content no longer joins it, while the link stays in
            // "links" with what it gathered.
            Drop(root_, "curlink");
            SkipToTagEnd();
        } else if (tag == "img") {
            ParseImage(cell);
        } else {
            SkipToTagEnd();
        }
    }

    // Pushes a copy of the top font record and applies the tag's attributes to the copy; the
    // record stays pushed even if the attributes stop the parse.
    void ParseFont() {
        IVeObjHash* top = HashAt(fontStack_, fontStack_->GetCount() - 1);
        Ref<IVeObjHash> record = NewObject("font");
        if (!top || !record) return Stop();
        if (top->Contains("face")) record->SetString("face", top->GetString("face", ""));
        record->SetInt("size", top->GetInt("size", 3));
        record->SetInt("color", top->GetInt("color", -1));
        IVeObjHash* font = record.get();
        if (fontStack_->Add(record.get()) < 0) return Stop();
        record.Take();

        std::string name, value;
        while (ReadAttributeName(name) == Attribute::kRead) {
            if (name == "color") {
                std::int32_t colour = 0;
                if (ReadColour(colour)) font->SetInt("color", colour);
                continue;
            }
            if (!Next(value)) return;
            if (name == "face") font->SetString("face", FaceValue(value).c_str());
            else if (name == "size") font->SetInt("size", FontSizeValue(value, font->GetInt("size", 3)));
        }
    }

    // The link is put in "links" before its attributes are read. It becomes the root's "curlink",
    // which text and images then join, only when its tag ends without a stop or the source running
    // out.
    void ParseLink() {
        Ref<IVeObjHash> link = NewObject("link");
        Ref<IVeComArray> objs = NewArray();
        if (!link || !objs || link->Set("objs", objs.get()) < 0) return Stop();
        objs.Take();
        if (!AppendShared(links_, link.get())) return Stop();

        std::string name, value;
        for (;;) {
            if (ReadAttributeName(name) == Attribute::kEnd) break;
            if (!Next(value)) return;
            // href and target lose their quotes; the rollover pair is stored as written.
            if (name == "href" || name == "target") link->SetString(name.c_str(), WithoutQuotes(value).c_str());
            else if (name == "rolloverreplacefrom" || name == "rolloverreplaceto") link->SetString(name.c_str(), value.c_str());
        }
        if (!stopped_) StoreShared(root_, "curlink", link.get());
    }

    // The image joins the content before its attributes, so an attribute problem keeps an image
    // with what was read so far.
    void ParseImage(IVeObjHash* cell) {
        Ref<IVeObjHash> image = NewObject("image");
        if (!image) return Stop();
        AddContent(cell, image.get(), true);
        std::string name;
        while (ReadAttributeName(name) == Attribute::kRead) {
            // src and rolloversrc store shared raster entries, and border, width and height store
            // numbers; any other value is read and dropped.
            const bool read = name == "src" || name == "rolloversrc" ? StoreRasterEntry(image.get(), name.c_str())
                              : OneOf(name, kImageNumbers)            ? StoreNumber(image.get(), name)
                                                                      : SkipValue();
            if (!read) return;
        }
    }

    bool SkipValue() {
        std::string value;
        return Next(value);
    }

    // A table at depth kMaxTableDepth stops the parse; with 8 that allows tables nested eight
    // deep, the body's own table being at depth 0.
    void ParseTable(IVeObjHash* cell, int depth) {
        if (depth >= kMaxTableDepth) return Stop();
        Ref<IVeObjHash> table = NewObject("table");
        Ref<IVeComArray> rows = NewArray();
        if (!table || !rows || table->Set("rows", rows.get()) < 0) return Stop();
        // rowList is borrowed from the table's "rows" once Take hands the array over.
        IVeComArray* rowList = rows.Take();
        // The table is placed in the content before its attributes and rows, so a stop keeps the
        // part already read.
        AddContent(cell, table.get(), false);

        std::string name;
        while (ReadAttributeName(name) == Attribute::kRead) {
            if (!(OneOf(name, kTableNumbers) ? StoreNumber(table.get(), name) : SkipValue())) return;
        }
        // Between rows only "<tr>" and "</table>" matter; text and other tags, a stray "<td>"
        // included, are skipped.
        while (!stopped_ && tokens_.SkipTo("<")) {
            if (!Next(name)) return;
            name = LowerAscii(name);
            if (name == "/table") {
                SkipToTagEnd();
                return;
            }
            if (name == "tr") ParseRow(rowList, depth);
        }
    }

    // Appends a row and reads its cells until "</tr>"; a "</table>" seen first is put back so
    // ParseTable ends the table.
    void ParseRow(IVeComArray* rows, int depth) {
        Ref<IVeObjHash> row = NewObject("row");
        Ref<IVeComArray> cells = NewArray();
        if (!row || !cells || row->Set("cells", cells.get()) < 0) return Stop();
        IVeComArray* cellList = cells.Take();
        if (!AppendShared(rows, row.get())) return Stop();
        // The row's attributes are skipped with the rest of its tag.
        SkipToTagEnd();

        std::string name;
        while (!stopped_ && tokens_.SkipTo("<")) {
            if (!Next(name)) return;
            name = LowerAscii(name);
            if (name == "td" || name == "th") {
                ParseTableCell(cellList, depth);
            } else if (name == "/tr") {
                SkipToTagEnd();
                return;
            } else if (name == "/table") {
                tokens_.PushBack("/table");
                tokens_.PushBack("<");
                return;
            }
        }
    }

    // The cell is added to the row before its attributes. An align or valign value adds a marker
    // first in the cell's objs, ahead of the content read at depth + 1, so a table inside this
    // cell is one level deeper.
    void ParseTableCell(IVeComArray* cells, int depth) {
        Ref<IVeObjHash> cell = NewObject("cell");
        Ref<IVeComArray> objs = NewArray();
        if (!cell || !objs || cell->Set("objs", objs.get()) < 0) return Stop();
        objs.Take();
        if (!AppendShared(cells, cell.get())) return Stop();

        std::string name, value;
        while (ReadAttributeName(name) == Attribute::kRead) {
            if (name == "bgcolor") {
                std::int32_t colour = 0;
                if (!ReadColour(colour)) return Stop();
                cell->SetInt("bgcolor", colour);
            } else if (name == "background") {
                if (!StoreRasterEntry(cell.get(), "background")) return;
            } else if (name == "width" || name == "height") {
                if (!StoreNumber(cell.get(), name)) return;
            } else if (name == "align" || name == "valign") {
                if (!Next(value)) return;
                value = WithoutQuotes(value);
                if (OneOf(value, kCellAlignments)) AddMarker(cell.get(), value.c_str());
            } else if (!SkipValue()) {
                return;
            }
        }
        ParseCellContent(cell.get(), depth + 1);
    }

    Tokenizer tokens_;
    IVeObjHash* root_;
    IVeComArray* rootObjs_;
    IVeObjHash* images_;
    IVeComArray* links_;
    IVeComArray* fontStack_;
    bool stopped_ = false;
};

// Hands the object to owner only when Set succeeds; otherwise the Ref releases it. A null object,
// from a failed allocation, reports kVeOutOfMemory.
VeResult StoreNew(IVeObjHash* owner, const char* key, Ref<IVeObjHash> object) {
    if (!object) return kVeOutOfMemory;
    const VeResult result = owner->Set(key, object.get());
    if (result >= 0) object.Take();
    return result;
}

VeResult StoreNewArray(IVeObjHash* owner, const char* key, Ref<IVeComArray> array) {
    if (!array) return kVeOutOfMemory;
    const VeResult result = owner->Set(key, array.get());
    if (result >= 0) array.Take();
    return result;
}

// Creates the fixed entries PageParser looks up, recording the first failure while carrying on
// with the rest; only a missing font stack or base font returns at once.
VeResult FillRoot(IVeObjHash* root) {
    VeResult result = kVeOk;
    auto check = [&](VeResult step) {
        if (result >= 0 && step < 0) result = step;
    };
    check(root->SetString("type", "display"));
    check(root->SetInt("selected", -1));
    check(StoreNewArray(root, "links", NewArray()));
    check(StoreNewArray(root, "objs", NewArray()));
    check(StoreNew(root, "images", NewHash()));
    Ref<IVeObjHash> body = NewObject("cell");
    // A body without its objs array is still stored; the recorded failure makes NewPageRoot drop
    // the whole root.
    check(body ? StoreNewArray(body.get(), "objs", NewArray()) : kVeOutOfMemory);
    check(StoreNew(root, "cell", std::move(body)));

    Ref<IVeComArray> stack = NewArray();
    Ref<IVeObjHash> base = NewObject("font");
    if (!stack || !base) return kVeOutOfMemory;
    // The base font every text starts from: face arial, size 3, colour -1.
    check(base->SetString("face", "arial"));
    check(base->SetInt("size", 3));
    check(base->SetInt("color", -1));
    if (stack->Add(base.get()) < 0) return kVeOutOfMemory;
    base.Take();
    check(StoreNewArray(root, "fontstack", std::move(stack)));
    for (const char* key : {"italic", "bold", "underlined"}) check(root->SetInt(key, 0));
    check(root->SetInt("pad", 1));
    check(StoreNew(root, "pageproperties", NewHash()));
    return result;
}

}  // namespace

// On any failure root is reset, so the caller holds either a complete root or none.
VeResult NewPageRoot(Ref<IVeObjHash>& root) {
    root = NewHash();
    if (!root) return kVeOutOfMemory;
    const VeResult result = FillRoot(root.get());
    if (result < 0) root.Reset();
    return result;
}

// A link left open at the end is dropped from the root before the link states are reset.
void ParsePage(IVeStream* stream, IVeObjHash* root) {
    if (!stream || !root) return;
    PageParser(stream, root).ParseDocument();
    Drop(root, "curlink");
    ResetLinkStates(root);
}

void ResetLinkStates(IVeObjHash* root) {
    root->SetInt("_curlink", -1);
    IVeComArray* links = ArrayIn(root, "links");
    const std::int32_t count = links ? links->GetCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // A link without an objs array counts as having no objects.
        IVeComArray* objs = ArrayIn(HashAt(links, i), "objs");
        const std::int32_t objects = objs ? objs->GetCount() : 0;
        for (std::int32_t j = 0; j < objects; ++j)
            if (IVeObjHash* object = HashAt(objs, j)) object->SetInt("_state", 2);
    }
}

}  // namespace html
