// The pilot roster. Read at start-up, written after every roster change and
// every campaign victory. A record that lacks a field is reported and
// dropped: its slot reads as empty and is left out of the next save, so a
// damaged file mends itself. Saving goes through a temporary file, so a
// failed save never costs the player the roster he had.

#include "game/roster/roster.h"

#include <cstdio>
#include <cstring>

#include "framework/atomic_save.h"
#include "framework/factory.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"
#include "game/errors/error_reports.h"

namespace game {
namespace {

constexpr const char* kRosterFile = "characters.ini";

constexpr RankInfo kRanks[] = {
    {"Corporal", "Cpl.", 700},
    {"Sergeant", "Sgt.", 1800},
    {"Sergeant Major", "Sgt. Mjr.", 2800},
    {"Warrant Officer", "WO", 4000},
    {"2nd Lieutenant", "2nd Lt.", 5400},
    {"Lieutentant", "Lt.", 7000},
    {"Captain", "Cpt.", 8800},
    {"Major", "Mjr.", 10800},
    {"Lieutenant Colonel", "Lt Col.", 12600},
    {"Colonel", "Colonel", 0},
};
static_assert(std::size(kRanks) == kTopRank + 1);

// The number fields in file order, each with the report of its absence.
struct NumberField {
    const char* key;
    int Pilot::*field;
    const TwErrorSite* missing;
};
constexpr NumberField kNumberFields[] = {
    {"score", &Pilot::score, &kErrorRosterScore},          {"rank", &Pilot::rank, &kErrorRosterRank},
    {"campaign", &Pilot::campaign, &kErrorRosterCampaign}, {"mission", &Pilot::mission, &kErrorRosterMission},
    {"kills", &Pilot::kills, &kErrorRosterKills},          {"deaths", &Pilot::deaths, &kErrorRosterDeaths},
    {"games", &Pilot::games, &kErrorRosterGames},
};

// A name longer than the record holds is kept cut.
bool ReadName(IVeProperty* sheet, const char* key, char (&name)[kNameSize]) {
    if (sheet->GetStringLength(key) <= 0) return false;
    name[0] = '\0';
    sheet->GetString(key, name, kNameSize);
    return true;
}

bool ReadNumber(IVeProperty* sheet, const char* key, int* value) {
    char text[32];
    return !VeFailed(sheet->GetString(key, text, sizeof(text))) && std::sscanf(text, "%d", value) == 1;
}

// The slot's record from the current section; false (reported) when a
// field is missing.
bool ReadPilot(IVeProperty* sheet, Pilot& pilot) {
    if (!ReadName(sheet, "forenames", pilot.forenames)) {
        Report(kErrorRosterForenames);
        return false;
    }
    if (!ReadName(sheet, "sirname", pilot.surname)) {
        Report(kErrorRosterSurname);
        return false;
    }
    for (const NumberField& number : kNumberFields) {
        if (!ReadNumber(sheet, number.key, &(pilot.*number.field))) {
            Report(*number.missing);
            return false;
        }
    }
    if (!ReadNumber(sheet, "lastplayed", &pilot.lastPlayed)) pilot.lastPlayed = 0;
    if (!ReadNumber(sheet, "lastnum", &pilot.attempts)) pilot.attempts = 0;
    pilot.used = true;
    return true;
}

void ReadSlots(IVeProperty* sheet, Roster& roster) {
    for (int slot = 0; slot < kRosterSlots; ++slot) {
        char section[24];
        std::snprintf(section, sizeof(section), "Character%d", slot + 1);
        Pilot pilot;
        if (VeFailed(sheet->SelectSection(section)) || !ReadPilot(sheet, pilot)) pilot = Pilot{};
        roster.slots[size_t(slot)] = pilot;
    }
    int current = 0;
    roster.current = -1;
    // The current pilot indexes the slots: a number outside them is none.
    if (!VeFailed(sheet->SelectSection("meta")) && ReadNumber(sheet, "current", &current) && current >= 1 &&
        current <= kRosterSlots)
        roster.current = current - 1;
}

void SetNumber(IVeProperty* sheet, const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    sheet->SetString(key, text);
}

VeResult FillRosterSheet(IVeProperty* sheet, const Roster& roster) {
    for (int slot = 0; slot < kRosterSlots; ++slot) {
        const Pilot& pilot = roster.slots[size_t(slot)];
        if (!pilot.used) continue;
        char section[24];
        std::snprintf(section, sizeof(section), "Character%d", slot + 1);
        if (VeFailed(sheet->AddSection(section))) return kVeFail;
        sheet->SetString("forenames", pilot.forenames);
        sheet->SetString("sirname", pilot.surname);
        for (const NumberField& number : kNumberFields) SetNumber(sheet, number.key, pilot.*number.field);
    }
    if (VeFailed(sheet->AddSection("meta"))) return kVeFail;
    SetNumber(sheet, "current", roster.current + 1);
    return kVeOk;
}

}  // namespace

Roster& GameRoster() {
    static Roster roster;
    return roster;
}

VeResult ReadRoster(Roster& roster) {
    IVeStorage* storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    IVeStream* stream = nullptr;
    VeResult result = kVeFail;
    if (storage && sheet && !VeFailed(storage->OpenFile(kRosterFile, kStorageRead, kStorageText, &stream))) {
        // A malformed line ends the file; what came before it counts.
        sheet->Load(stream);
        stream->Release();
        ReadSlots(sheet, roster);
        result = kVeOk;
    }
    ReleaseObject(sheet);
    ReleaseObject(storage);
    return result;
}

VeResult WriteRoster(const Roster& roster) {
    IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    if (!sheet) return kVeFail;
    VeResult result = FillRosterSheet(sheet, roster);
    if (!VeFailed(result))
        result = SaveFileAtomically(kRosterFile, [sheet](IVeStream* stream) { return sheet->Save(stream); });
    sheet->Release();
    return VeFailed(result) ? kVeFail : kVeOk;
}

const RankInfo& Rank(int rank) {
    if (rank < 0) rank = 0;
    if (rank > kTopRank) rank = kTopRank;
    return kRanks[rank];
}

bool PromoteOnce(Pilot& pilot) {
    if (pilot.rank < 0 || pilot.rank >= kTopRank || pilot.score < Rank(pilot.rank).promotionScore) return false;
    ++pilot.rank;
    return true;
}

bool CheatsUnlocked(const Roster& roster) {
    for (const Pilot& pilot : roster.slots)
        if (pilot.used && pilot.mission > 25) return true;
    return false;
}

}  // namespace game
