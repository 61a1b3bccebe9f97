// The values of the menu pages' markers. Pages carry ^name^ where the game
// puts the pilot's name and rank, sliders and check boxes of the settings,
// the video lists and the level selector; ShowPage fills them in before the
// browser sees the page. Every text here is HTML the page designers wrote
// around: the links are the commands of the command table.

#include "game/menus/placeholders.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "game/controls/control_markers.h"

namespace game {
namespace {

// vsnprintf always writes a terminator here, so any output longer than 511 characters is cut off
// at that length.
std::string PlaceholderFormat(const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    return buffer;
}

// Positions 0–10 are a setting scaled by ten; for example, a volume of 0.5 puts the arrow at 5.
constexpr int kSliderPositions = 11;
constexpr const char* kSlideArrow = "<img src=\"Menus\\slidearrow.jpg\">";

// A check box link: on shows the command with 0, off with 1.
std::string CheckBox(const char* command, bool on) {
    // The link always asks for the other state: an on box for "command:vsync:" links to
    // "command:vsync:0".
    return on ? PlaceholderFormat("<a href=\"%s0\"><img src=\"Menus\\checkon.jpg\" rolloversrc=\"Menus\\checkonroll.jpg\"></a>",
                                  command)
              : PlaceholderFormat(
                    "<a href=\"%s1\"><img src=\"Menus\\checkoff.jpg\" rolloversrc=\"Menus\\checkoffroll.jpg\"></a>",
                    command);
}

// A slider of the options pages: the arrow at `arrow`, the default link at
// `defaultAt`, plain bar links elsewhere; `href` gives each position's link.
template <class Href>
std::string Slider(int arrow, int defaultAt, const char* image, const char* defaultImage, const char* arrowImage,
                   Href href) {
    std::string slider;
    for (int position = 0; position < kSliderPositions; ++position) {
        // The current position is drawn as the arrow with no link, so only other values can be
        // chosen. An arrow value outside 0–10 draws no arrow, and every position is then a link.
        if (position == arrow)
            slider += arrowImage;
        else
            slider += PlaceholderFormat("<a href=\"%s\"><img src=\"%s\"></a>", href(position).c_str(),
                                        position == defaultAt ? defaultImage : image);
    }
    return slider;
}

// A function pointer, so only lambdas without captures can be passed; SensitivitySlider passes a
// capturing lambda and so calls Slider directly.
std::string SettingSlider(int arrow, int defaultAt, std::string (*href)(int)) {
    return Slider(arrow, defaultAt, "Menus\\slidebar.jpg", "Menus\\slidedefault.jpg", kSlideArrow, href);
}

std::string SensitivitySlider(float sensitivity, int axis) {
    // The bar shows only the size: -0.5 and 0.5 both put the arrow at 5, and the sign box shows
    // the sign.
    const int arrow = std::abs(int(sensitivity * 10));
    return Slider(arrow, 5, "Menus\\smslidebar.jpg", "Menus\\smslidedefault.jpg", "<img src=\"Menus\\smslidearrow.jpg\">",
                  [axis](int position) { return PlaceholderFormat("command:mousesensitivity:%d:%d", position, axis); });
}

// The sign box turns the sensitivity over.
std::string SensitivitySign(float sensitivity, int axis) {
    // The link sends the same size with the opposite sign: 0.3 gives int(3) and the link
    // "command:mousesensitivity:-3:<axis>". The box is drawn checked while the sensitivity is
    // negative. Truncation means 0.35 also sends -3.
    const int flipped = -int(sensitivity * 10);
    return sensitivity < 0
               ? PlaceholderFormat("<a href=\"command:mousesensitivity:%d:%d\"><img src=\"Menus\\smcheckon.jpg\" "
                                   "rolloversrc=\"Menus\\smcheckonroll.jpg\"></a>",
                                   flipped, axis)
               : PlaceholderFormat("<a href=\"command:mousesensitivity:%d:%d\"><img src=\"Menus\\smcheckoff.jpg\" "
                                   "rolloversrc=\"Menus\\smcheckoffroll.jpg\"></a>",
                                   flipped, axis);
}

std::string Word(const PlaceholderSources& sources, const char* key) {
    // Empty when no language lookup was supplied, so the links are still built, only with empty
    // text.
    return sources.text ? sources.text(key) : std::string();
}

std::string FullName(const Pilot& pilot) {
    // Without forenames the name is the surname alone, with no leading space.
    if (!pilot.forenames[0]) return pilot.surname;
    return PlaceholderFormat("%s %s", pilot.forenames, pilot.surname);
}

const Pilot* CurrentPilot(const Roster& roster) {
    if (roster.current < 0 || roster.current >= kRosterSlots) return nullptr;
    const Pilot& pilot = roster.slots[std::size_t(roster.current)];
    return pilot.used ? &pilot : nullptr;
}

bool AnyPilot(const Roster& roster) {
    for (const Pilot& pilot : roster.slots)
        if (pilot.used) return true;
    return false;
}

void FillPilot(const PlaceholderSources& sources, IVeObjHash& values) {
    // The values below are fixed demo values used when no current pilot exists.
    const Pilot* pilot = CurrentPilot(sources.roster);
    if (!pilot) {
        values.SetString("fullname", "wilf arden");
        values.SetString("forenames", "wilf");
        values.SetString("sirname", "arden");
        values.SetString("rank", "");
        values.SetString("mission", "demo");
        values.SetString("score", "0");
    } else {
        values.SetString("fullname", FullName(*pilot).c_str());
        values.SetString("forenames", pilot->forenames);
        values.SetString("sirname", pilot->surname);
        values.SetString("rank", Rank(pilot->rank).name);
        // Missions up to 25 show their number. Later ones are replays and show the "replaying"
        // word with the number minus 25, so mission 27 reads as "<replaying> 2".
        const std::string mission =
            pilot->mission < 26 ? PlaceholderFormat("%d", pilot->mission)
                                : PlaceholderFormat("%s %d", Word(sources, "replaying").c_str(), pilot->mission - 25);
        values.SetString("mission", mission.c_str());
        values.SetString("score", PlaceholderFormat("%d", pilot->score).c_str());
        // Only a pilot past mission 1 gets a level selector; otherwise "levelselector" is not set
        // here.
        if (pilot->mission > 1)
            values.SetString("levelselector", LevelSelector(pilot->mission, Word(sources, "mission")).c_str());
    }
    // With no pilot, or a pilot with no games played, the link starts the campaign from the intro
    // page rather than sending command:continue.
    const bool starting = !pilot || pilot->games == 0;
    values.SetString("continue", starting ? PlaceholderFormat("<a href=\"Menus\\Intro.html\">%s</a>",
                                                              Word(sources, "startcampaign").c_str())
                                                .c_str()
                                          : PlaceholderFormat("<a href=\"command:continue\">%s</a>",
                                                              Word(sources, "continuecampaign").c_str())
                                                .c_str());
    // With every slot empty, Play goes straight to creating a pilot in slot 1, and the roster's
    // Back link returns to the main page instead of the play page.
    if (!AnyPilot(sources.roster)) {
        values.SetString("playpage", PlaceholderFormat("<a href=\"characteroption:1\">%s</a>", Word(sources, "play").c_str()).c_str());
        values.SetString("rosterback", PlaceholderFormat("<a href=\"Menus\\main.html\">%s</a>", Word(sources, "back").c_str()).c_str());
    } else {
        values.SetString("playpage", PlaceholderFormat("<a href=\"Menus\\play.html\">%s</a>", Word(sources, "play").c_str()).c_str());
        values.SetString("rosterback", PlaceholderFormat("<a href=\"Menus\\play.html\">%s</a>", Word(sources, "back").c_str()).c_str());
    }
    // "cheat" is set only when CheatsUnlocked returns true; otherwise the key is left untouched.
    if (CheatsUnlocked(sources.roster))
        values.SetString("cheat", PlaceholderFormat("<a href=\"Menus\\cheatoptions.html\">%s</a>",
                                                    Word(sources, "cheatoptions").c_str())
                                      .c_str());
}

void FillRosterSlots(const PlaceholderSources& sources, IVeObjHash& values) {
    // Marker numbers run from 1, while slot indices run from 0.
    for (int slot = 1; slot <= kRosterSlots; ++slot) {
        const Pilot& pilot = sources.roster.slots[std::size_t(slot - 1)];
        const std::string rankKey = PlaceholderFormat("rank%d", slot), nameKey = PlaceholderFormat("name%d", slot),
                          optionKey = PlaceholderFormat("charopt%d", slot);
        values.SetString(rankKey.c_str(), pilot.used ? Rank(pilot.rank).shortName : "");
        values.SetString(nameKey.c_str(), pilot.used ? PlaceholderFormat("%s %s", pilot.forenames, pilot.surname).c_str() : "");
        // While a name is being typed, the charopt keys are not set and the instructions switch to
        // the typing text.
        if (!sources.flow.nameEntry)
            values.SetString(optionKey.c_str(), Word(sources, pilot.used ? "deletepilot" : "create").c_str());
    }
    values.SetString("rosterinstructions",
                     Word(sources, sources.flow.nameEntry ? "typeinyourname" : "pilotinstructions").c_str());
}

void FillMissionPages(const PlaceholderSources& sources, IVeObjHash& values) {
    // Rounded up and capped at 20 images: progress 0.41 gives 8.2, which becomes 9 images.
    // Progress at or past 1 gives 20, and zero or less draws none.
    const int filled = std::min(int(std::ceil(sources.flow.loadProgress * 20)), 20);
    std::string loadbar;
    for (int copy = 0; copy < filled; ++copy) loadbar += "<img src=\"Menus\\loadbar.jpg\">";
    values.SetString("loadbar", loadbar.c_str());

    if (sources.flow.campaign) {
        const char* defeat = "Menus\\faileddeath.html";
        // Result codes 34 and 36 each choose their own defeat page; any other code falls back to
        // faileddeath.
        if (sources.flow.missionResult == 34) defeat = "Menus\\faileddefence.html";
        if (sources.flow.missionResult == 36) defeat = "Menus\\failedtime.html";
        values.SetString("victoryurl", "Menus\\victorybrief.html");
        values.SetString("defeaturl", defeat);
    } else {
        // Outside the campaign, both outcomes lead back to level selection.
        values.SetString("victoryurl", "Menus\\levelselect.html");
        values.SetString("defeaturl", "Menus\\levelselect.html");
    }
    values.SetString("quiturl", PlaceholderFormat("<a href=\"command:quit\">%s</a>", Word(sources, "quit").c_str()).c_str());
    values.SetString("homepage", kHomePage);
    values.SetString("version1", kPortVersion);
    values.SetString("version2", "");
}

void FillSoundAndControls(const PlaceholderSources& sources, IVeObjHash& values) {
    for (int channel = 0; channel < 3; ++channel) {
        // Three volume channels. Each link carries the position and then the channel index, for
        // example "command:volume:5:0".
        const int arrow = int(sources.menu.channelVolume[channel] * 10);
        std::string slider;
        for (int position = 0; position < kSliderPositions; ++position)
            slider += position == arrow ? kSlideArrow
                                        : PlaceholderFormat("<a href=\"command:volume:%d:%d\"><img src=\"Menus\\slidebar.jpg\"></a>",
                                                            position, channel);
        values.SetString(PlaceholderFormat("channelvol%d", channel).c_str(), slider.c_str());
    }
    values.SetString("pitchbar", SensitivitySlider(sources.menu.pitchSensitivity, 0).c_str());
    values.SetString("pitchsign", SensitivitySign(sources.menu.pitchSensitivity, 0).c_str());
    values.SetString("rollbar", SensitivitySlider(sources.menu.rollSensitivity, 1).c_str());
    values.SetString("rollsign", SensitivitySign(sources.menu.rollSensitivity, 1).c_str());
    // Throttle gets only the sign box, with no bar.
    values.SetString("throttlesign", SensitivitySign(sources.menu.throttleSensitivity, 2).c_str());
    values.SetString("hardwaresound", CheckBox("command:hardwaresound:", sources.menu.hardwareSound).c_str());
    // The control pages' binding markers are set only when both settings and strings were
    // supplied.
    if (sources.settings && sources.strings) controls::FillControlMarkers(*sources.settings, *sources.strings, values);
}

void FillVideo(const PlaceholderSources& sources, IVeObjHash& values) {
    const VideoState& video = sources.video;
    std::string modes;
    for (std::size_t index = 0; index < video.modes.size(); ++index) {
        const ModeEntry& mode = video.modes[index];
        // The running mode is shown in bold with no link. The others link by their index in the
        // list, so the command handler must read the same list order.
        modes += int(index) == video.runningMode
                     ? PlaceholderFormat("<b>%d x %d</b><br>", mode.width, mode.height)
                     : PlaceholderFormat("<a href=\"command:videomode:%d\">%d x %d</a><br>", int(index), mode.width, mode.height);
    }
    values.SetString("videomodes", modes.c_str());

    std::string renderers;
    for (std::size_t index = 0; index < video.renderers.size(); ++index)
        renderers += int(index) == video.renderer
                         ? PlaceholderFormat("<b>%s</b><br>", video.renderers[index].name)
                         : PlaceholderFormat("<a href=\"command:renderer:%d\">%s</a><br>", int(index), video.renderers[index].name);
    renderers += "<br>Display:<br>";
    static const char* const kDisplayNames[] = {"Window", "Borderless window", "Full screen"};
    // Display modes 0–2 match the displayMode field. The current one is drawn checked with no
    // link.
    for (int display = 0; display < 3; ++display)
        renderers += display == sources.displayMode
                         ? PlaceholderFormat("<img src=\"Menus\\smcheckon.jpg\">&nbsp;%s<br>", kDisplayNames[display])
                         : PlaceholderFormat("<a href=\"command:display:%d\"><img src=\"Menus\\smcheckoff.jpg\" "
                                             "rolloversrc=\"Menus\\smcheckoffroll.jpg\">&nbsp;%s</a><br>",
                                             display, kDisplayNames[display]);
    renderers += "<br>";
    values.SetString("renderers", renderers.c_str());

    const MissionStartRecord& start = sources.start;
    values.SetString("vsync", CheckBox("command:vsync:", start.vsync != 0).c_str());
    values.SetString("boost", CheckBox("command:cheat:boost:", start.boost != 0).c_str());
    values.SetString("infinite", CheckBox("command:cheat:infinite:", start.infiniteAmmunition != 0).c_str());
    values.SetString("invulnerable", CheckBox("command:cheat:invulnerable:", start.invulnerable != 0).c_str());

    // Draw distance 600 gives int(400.1 × 0.005) = 2 and 200 gives 0. Positions map back as k ×
    // 200 + 200, from 200 up to 2200, with position 2 being 600.
    values.SetString("clipplane", SettingSlider(int((start.drawDistance - 199.9f) * 0.005f), 2, [](int k) {
                                      return PlaceholderFormat("command:clipplane:%d", k == 2 ? 600 : k * 200 + 200);
                                  }).c_str());
    // Integer division: a detail of 700 gives 1, and 200 gives 0. Links run from 200 to 5200 in
    // steps of 500, with position 1 being 700.
    values.SetString("effectsdetail", SettingSlider((start.effectsDetail - 200) / 500, 1, [](int l) {
                                          return PlaceholderFormat("command:effectsdetail:%d", l == 1 ? 700 : l * 500 + 200);
                                      }).c_str());
    // Subtracting 0.19 instead of 0.2 keeps a stored value slightly under its step from truncating
    // one position low: 1.0 gives 4.05, so position 4, and 0.6 gives 2.05, so position 2. The
    // default position sends exactly 1.0 rather than 4 × 0.2 + 0.2.
    values.SetString("gamespeed", SettingSlider(int((start.gameSpeed - 0.19f) * 5), 4, [](int l) {
                                      return PlaceholderFormat("command:gamespeed:%f", l == 4 ? 1.0 : l * 0.2 + 0.2);
                                  }).c_str());
    // The slider is on the square root: endurance 1 gives 4 − 1 = 3, and 0.25 gives 1. Position m
    // sends ((m + 1) × 0.25)², so 0 sends 0.0625 and 10 sends 7.5625, and the default sends
    // exactly 1.0.
    values.SetString("enemyendurance", SettingSlider(int(4 * std::sqrt(start.enemyEndurance)) - 1, 3, [](int m) {
                                           const double root = (m + 1) * 0.25;
                                           return PlaceholderFormat("command:enemyendurance:%f", m == 3 ? 1.0 : root * root);
                                       }).c_str());
}

}  // namespace

std::string LevelSelector(int mission, const std::string& missionWord) {
    std::string selector;
    // Only missions already reached are offered, at most the 25 campaign ones: mission 4 lists 1
    // to 3, and mission 30 lists all 25.
    const int last = std::min(mission - 1, 25);
    for (int level = 1; level <= last; ++level) {
        selector += PlaceholderFormat("<a href=\"missions\\%d\\mission.html\">%s %d</a> ", level, missionWord.c_str(), level);
        // The line breaks after every second link.
        if (level % 2 == 0) selector += "<br>\n";
    }
    return selector;
}

// Some keys are set only under conditions (levelselector, cheat, charopt and the control markers),
// so those keep whatever `values` already held when their condition fails.
void FillPlaceholders(const PlaceholderSources& sources, IVeObjHash& values) {
    FillPilot(sources, values);
    FillRosterSlots(sources, values);
    FillMissionPages(sources, values);
    FillSoundAndControls(sources, values);
    FillVideo(sources, values);
}

}  // namespace game
