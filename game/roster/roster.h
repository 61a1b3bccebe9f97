#pragma once
// The pilot roster ("characters.ini"): six slots of pilot records, the
// current pilot and the rank ladder. See roster.cpp.

#include <array>

#include "framework/result.h"

namespace game {

inline constexpr int kRosterSlots = 6;
inline constexpr int kNameSize = 32;  // at most 31 characters and the zero
inline constexpr int kTopRank = 9;

struct Pilot {
    bool used = false;
    char forenames[kNameSize] = "";
    char surname[kNameSize] = "";
    int score = 0;
    int rank = 0;
    int campaign = 0;
    int mission = 0;  // the next campaign mission, from 1
    int kills = 0;
    int deaths = 0;
    int games = 0;
    int lastPlayed = 0;  // the last mission started
    int attempts = 0;    // consecutive attempts at it
};

struct Roster {
    std::array<Pilot, kRosterSlots> slots{};
    int current = -1;  // slot index, -1 for none
};

// The game's roster.
Roster& GameRoster();

// Reads "characters.ini" from the working folder into the roster; a record
// with a field missing is reported to the error log and leaves its slot
// empty. kVeFail, the roster unchanged, when the file cannot be read.
VeResult ReadRoster(Roster& roster);
// Saves the used slots and the current pilot to "characters.ini" (a failed
// save leaves the old file whole); kVeFail when it cannot be saved.
VeResult WriteRoster(const Roster& roster);

struct RankInfo {
    const char* name;
    const char* shortName;
    int promotionScore;  // the score that promotes out of the rank; 0 for the top rank
};
// The rank's entry; ranks outside 0 ... 9 read as the nearest one.
const RankInfo& Rank(int rank);
// Promotes by one rank when the score has reached the rank's promotion
// score; true when it did.
bool PromoteOnce(Pilot& pilot);

// The cheat options are offered once some pilot has got past mission 25.
bool CheatsUnlocked(const Roster& roster);

}  // namespace game
