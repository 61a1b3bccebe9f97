// The Mods menu's three pages, generated afresh on every display so that
// they always show the packs as they are: the Mods page (styled like the
// game's main menu), the pack page (the list, eight entries a page, with
// the active pack's details) and the options page (five options a page).

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packs/mods_menu.h"
#include "packs/mods_state.h"
#include "packs/pack_ini.h"
#include "packs/shader_packs.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace packs {

namespace {

// Entry 0 of the pack list is "None", so the first page holds "None" and seven packs.
constexpr int kEntriesPerPage = 8;
constexpr int kOptionsPerPage = 5;
// 0x95 is the bullet of Windows-1252, the menu fonts' code page.
constexpr std::string_view kBullet = "\x95" "&nbsp;";

// The fields are views, so the strings they point to must outlive the FramedPage call. The callers
// pass literals and locals that do.
struct PageFrame {
    std::string_view title;
    std::string_view heading;
    std::string_view content;
    std::string_view footer;
    std::string_view backPage;
};

// The heading, content and footer are inserted unescaped, so callers pass pack texts through
// PageText first. The 1400 reserved bytes cover the fixed markup, so the appends seldom
// reallocate.
std::string FramedPage(const PageFrame& frame) {
    std::string page;
    page.reserve(1400 + frame.content.size() + frame.heading.size() + frame.footer.size());
    page += "<html><head><title>";
    page += frame.title;
    page += "</title></head>\n<body background=\"Menus\\options.jpg\" bgcolor=#000000 link=#ffffff alink=#000000 "
            "vlink=#ffffff>\n<font face=arial size=3>\n<table width=640 height=480>\n<tr><td width=128 "
            "height=160></td><td width=387 height=160></td><td width=125 height=160></td></tr>\n<tr><td></td><td "
            "width=387 height=234 valign=top><center><font size=4><b>";
    page += frame.heading;
    page += "</b></font></center>";
    page += frame.content;
    page += "</td><td></td></tr>\n<tr><td></td><td width=387 height=26><center>";
    page += frame.footer;
    page += "</center></td><td></td></tr>\n<tr><td></td><td width=387 height=18></td><td></td></tr>\n<tr><td></td><td "
            "width=387 height=26><center><font size=5><b><a href=\"";
    page += frame.backPage;
    page += "\">Back</a></b></font></center></td><td></td></tr>\n<tr><td></td><td width=387 height=16></td><td></td></"
            "tr>\n</table></font></body></html>\n";
    return page;
}

// Seven rows keep the main menu's spacing. Only the first and last hold links, and the five
// "&nbsp;" rows fill the gaps. The first row is 26 high and the rest 27; the gap after the last
// row is 20 and the others 16.
std::string ModsPage() {
    std::string page =
        "<html><head><title>Mods</title></head>\n<body bgcolor=#777777 link=#000000 alink=#ffffff vlink=#000000 "
        "background=\"Menus\\mainmenu.jpg\">\n<font color=#000000 face=morpheus size=7>\n<table width=640 "
        "height=434>\n<tr><td width=240 height=130></td><td></td><td width=240 height=124></td></tr>\n";
    constexpr std::string_view kEntries[] = {
        "<a href=\"Menus\\shaderpack.html\">Shader Pack</a>", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;", "&nbsp;",
        "<a href=\"Menus\\main.html\">Back</a>"};
    for (size_t k = 0; k < std::size(kEntries); ++k) {
        page += "<tr><td width=160 height=";
        page += k == 0 ? "26" : "27";
        page += "></td><td><center>";
        page += kEntries[k];
        page += "</center></td><td></td></tr>\n<tr><td width=160 height=";
        page += k == std::size(kEntries) - 1 ? "20" : "16";
        page += "></td><td></td><td></td></tr>\n";
    }
    page += "</table>\n<table width=640 height=46>\n<tr><td></td><td><font face=\"times new roman\" "
            "size=2><center>&nbsp;</center></font></td><td></td></tr>\n<tr><td height=8></td><td></td><td></td></"
            "tr>\n</table></font></body></html>\n";
    return page;
}

// A link to another page of a list, greyed when there is none.
std::string PagerLink(std::string_view command, int page, int pages, std::string_view text) {
    // A target outside 0 to pages-1 gives grey text: "Previous" on page 0 asks for page -1.
    if (page < 0 || page >= pages)
        return "<font color=#808080>" + std::string(text) + "</font>";
    return "<a href=\"" + std::string(command) + std::to_string(page) + "\">" + std::string(text) + "</a>";
}

// Ceiling division: 17 entries at 8 a page give (17+7)/8 = 3. The callers cap items so that the
// sum cannot overflow.
int PageCount(int items, int perPage) { return (items + perPage - 1) / perPage; }

std::string PackDetails(const PackRecord* active) {
    // A null pack means "None" is chosen.
    if (!active) return "<font size=8px>The game's original look.</font>\n";
    std::string details;
    if (!active->author.empty()) details += "<font size=2>Author: " + PageText(active->author) + "</font><br>\n";
    const std::string thumbnail = ModsThumbnail(active->thumbnail);
    if (!thumbnail.empty()) details += "<img src=\"" + thumbnail + "\"><br>\n";
    details += "<font size=3><a href=\"Menus\\packoptions.html\">Options</a></font><br>\n";
    // The description may be longer than a label, so it is cut at kLongestPackDescription.
    details += "<font size=8px>" + PageText(active->description, kLongestPackDescription) + "</font>\n";
    return details;
}

std::string PackPage() {
    const std::vector<PackRecord>& packs = ModsPackList();
    const PackRecord* active = ActivePack();
    // One extra entry for "None". The count is capped at INT32_MAX minus a page so that this +1
    // and PageCount's addition stay within int.
    const int entryCount = int(std::min<size_t>(packs.size(), size_t(INT32_MAX - kEntriesPerPage))) + 1;
    int activeEntry = 0;
    // Folder names are matched without regard to case, and a later match wins. activeEntry stays 0
    // ("None") when no pack is active or the active pack is not in the list.
    if (active)
        for (int i = 0; i + 1 < entryCount; ++i)
            if (LowerCase(packs[size_t(i)].folderName) == LowerCase(active->folderName)) activeEntry = i + 1;

    const int pages = PageCount(entryCount, kEntriesPerPage);
    int& page = Mods().listPage;
    // -1 means the page has not been shown this run, so it opens on the page that holds the active
    // entry. Entry 9 gives 9/8 = page 1, the second.
    if (page < 0) page = activeEntry / kEntriesPerPage;
    // A shrunken list clamps the kept page to its last page. pages is at least 1, because
    // entryCount counts "None".
    if (page >= pages) page = pages - 1;

    std::string entries;
    // With 10 entries on page 1, last = min(10, 16) = 10, so entries 8 and 9 are shown.
    const int last = std::min(entryCount, (page + 1) * kEntriesPerPage);
    for (int entry = page * kEntriesPerPage; entry < last; ++entry) {
        // Entry n is packs[n-1]; its link carries n-1, or "none" for entry 0.
        const std::string label = entry == 0 ? std::string("None") : PageText(packs[size_t(entry - 1)].name);
        // The active entry is highlighted and has no link, so it cannot be chosen again.
        if (entry == activeEntry) {
            entries += "<font color=#ffd060>";
            entries += kBullet;
            entries += label + "</font><br>\n";
        } else {
            entries += kBullet;
            entries += "<a href=\"command:packset:" + (entry == 0 ? std::string("none") : std::to_string(entry - 1)) +
                       "\">" + label + "</a><br>\n";
        }
    }
    std::string pager = "&nbsp;";
    if (pages > 1)
        pager = PagerLink("command:packlist:", page - 1, pages, "Previous") + "&nbsp;&nbsp;" +
                PagerLink("command:packlist:", page + 1, pages, "Next") + "&nbsp;&nbsp;(" +
                std::to_string(page + 1) + " / " + std::to_string(pages) + ")";

    // Two columns: the list with its pager, 170 wide, and the active pack's details, 196 wide.
    const std::string content =
        "\n<table><tr><td height=8></td><td></td><td></td></tr><tr>\n<td width=170 valign=top><table><tr><td "
        "width=170 height=176 align=left valign=top>Shader pack:<br>\n" +
        entries + "</td></tr>\n<tr><td width=170 height=18 align=left><font size=2>" + pager +
        "</font></td></tr></table></td>\n<td width=14></td><td width=196 align=left valign=top>\n" +
        PackDetails(active) + "</td></tr></table>\n";
    return FramedPage({"Shader Pack", "Shader Pack", content, "", "Menus\\mods.html"});
}

std::string OptionsPage() {
    const PackRecord* active = ActivePack();
    std::string content = "<center>This pack has no options.</center>";
    int pages = 1;
    int& page = Mods().optionsPage;
    // With no pack or no options, optionsPage is left as it is and one page is shown.
    if (active && !active->options.empty()) {
        const int optionCount = int(std::min<size_t>(active->options.size(), size_t(INT32_MAX - kOptionsPerPage)));
        pages = PageCount(optionCount, kOptionsPerPage);
        // A kept page past the end is pulled back: page 4 with 12 options (3 pages) becomes 2.
        page = std::clamp(page, 0, pages - 1);
        content = "<table>";
        const int last = std::min(optionCount, (page + 1) * kOptionsPerPage);
        for (int i = page * kOptionsPerPage; i < last; ++i) {
            const PackOption& option = active->options[size_t(i)];
            content += "\n<tr><td width=187 height=34 align=left>" + PageText(option.label) +
                       "</td><td width=8></td><td width=192 align=right>\n" + OptionWidget(option) +
                       "\n</td></tr><tr><td height=4></td><td></td><td></td></tr>\n";
        }
        content += "</table>";
    }
    std::string footer;
    // Defaults is always offered; Previous, Next and the counter appear only with more than one
    // page.
    if (pages > 1) footer += PagerLink("command:packpage:", page - 1, pages, "Previous") + "&nbsp;&nbsp;&nbsp;";
    footer += "<a href=\"command:packdefaults\">Defaults</a>";
    if (pages > 1)
        footer += "&nbsp;&nbsp;&nbsp;" + PagerLink("command:packpage:", page + 1, pages, "Next") +
                  "&nbsp;&nbsp;&nbsp;(" + std::to_string(page + 1) + " / " + std::to_string(pages) + ")";
    const std::string heading = active ? PageText(active->name) : std::string("No shader pack");
    return FramedPage({"Shader pack options", heading, content, footer, "Menus\\shaderpack.html"});
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

ModsState& Mods() {
    static ModsState state;
    return state;
}

// Assigning a fresh state sets listPage back to -1 and empties the thumbnail cache, the logged
// names and the kept pack list.
void ResetModsMenuForTests() { Mods() = ModsState(); }

// Each '&' grows fivefold, so the result can exceed the input. A '"' or '^' becomes a single
// apostrophe: a"b^c gives a'b'c.
std::string EscapePackText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"':
        case '^': escaped += '\''; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string PageText(std::string_view text, size_t longest) {
    // The source is cut at longest before escaping, and escaping may lengthen it again.
    std::string escaped = EscapePackText(text.substr(0, longest));
    if (escaped.size() <= longest) return escaped;
    const size_t entity = escaped.rfind('&', longest);
    // An entity that would straddle the cut is dropped whole. With longest 5, "ab&cd" escapes to
    // "ab&amp;cd"; the last '&' at or before 5 is at 2, and its ';' at 6 lies past 5, so the text
    // is cut at 2 to "ab".
    const size_t cut = entity != std::string::npos && escaped.find(';', entity) >= longest ? entity : longest;
    escaped.resize(cut);
    return escaped;
}

bool ModsGeneratePage(const std::string& page, std::string& text) {
    // Runs the once-per-run test commands before any page is made, so they act on the first page
    // shown.
    RunTestCommands();
    const std::string name = LowerCase(page);
    // Names are compared by lowercase suffix, so any folder or case of the three page names
    // matches; none of the three suffixes ends another.
    if (EndsWith(name, "packoptions.html")) text = OptionsPage();
    else if (EndsWith(name, "mods.html")) text = ModsPage();
    else if (EndsWith(name, "shaderpack.html")) text = PackPage();
    else return false;
    if (SwitchOn("CORVUS_MENU_DUMP")) PortLog("Menus: page %s:\n%s", page.c_str(), text.c_str());
    return true;
}

}  // namespace packs
