// The pilot roster: reading with its reports, writing back under the same
// slot numbers, the rank ladder and the cheat unlock.

#include <gtest/gtest.h>

#include <string>

#include "game/errors/error_log.h"
#include "game/registration/class_registration.h"
#include "game/roster/roster.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using fixtures::ReadFile;

// Builds one pilot record as a "[CharacterN]" header followed by the given field lines; ReadRoster
// puts file number N into slot N-1, so Character2 lands in slots[1].
std::string PilotSection(int number, const std::string& fields) {
    return "[Character" + std::to_string(number) + "]\n" + fields;
}

// Every field a record must have, each on its own line ending in '\n'; the missing-field test cuts
// one line at a time out of this text, and the surname key is spelled "sirname" as the file stores
// it.
const std::string kCompleteFields =
    "forenames=Wilf\nsirname=Arden\nscore=750\nrank=1\ncampaign=1\nmission=4\nkills=12\ndeaths=2\ngames=7\n";

// Each test works in its own temporary folder, made the working directory, so characters.ini and
// the error log are read and written there.
class RosterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameClasses(nullptr); }
    void SetUp() override {
        // The error log is opened fresh for every test, and TwError_Open reports success as 1.
        ASSERT_EQ(TwError_Open((folder_.path() / "TarnwingErrorLog.txt").string().c_str()), 1);
    }
    void TearDown() override { TwError_Close(); }
    std::string ErrorLog() {
        // The log is closed before it is read so that everything written to it is in the file.
        TwError_Close();
        return fixtures::ReadTextFile(folder_.path() / "TarnwingErrorLog.txt");
    }

    fixtures::TempFolder folder_;
    // working_ is built from folder_'s path, which works because members are initialized in
    // declaration order and folder_ comes first.
    fixtures::WorkingFolder working_{folder_.path()};
};

TEST_F(RosterTest, SlotsKeepTheirNumbersFromFileToFile) {
    // Character2 carries the two extra fields lastplayed and lastnum; Character5 has neither;
    // [meta] current=5 names the pilot in slot 4.
    folder_.Write("characters.ini", PilotSection(2, kCompleteFields + "lastplayed=3\nlastnum=2\n") +
                                        PilotSection(5, kCompleteFields) + "[meta]\ncurrent=5\n");
    game::Roster roster;
    ASSERT_EQ(ReadRoster(roster), kVeOk);
    for (int slot = 0; slot < game::kRosterSlots; ++slot) EXPECT_EQ(roster.slots[slot].used, slot == 1 || slot == 4);
    EXPECT_EQ(roster.current, 4);
    const game::Pilot& pilot = roster.slots[1];
    EXPECT_STREQ(pilot.forenames, "Wilf");
    EXPECT_STREQ(pilot.surname, "Arden");
    EXPECT_EQ(pilot.score, 750);
    EXPECT_EQ(pilot.mission, 4);
    EXPECT_EQ(pilot.games, 7);
    EXPECT_EQ(pilot.lastPlayed, 3);
    // The file's lastnum field is read into attempts.
    EXPECT_EQ(pilot.attempts, 2);
    // A record without lastplayed reads it as 0.
    EXPECT_EQ(roster.slots[4].lastPlayed, 0);

    ASSERT_EQ(WriteRoster(roster), kVeOk);
    const std::string written = ReadFile(folder_.path() / "characters.ini");
    EXPECT_NE(written.find("[Character2]"), std::string::npos);
    EXPECT_NE(written.find("[Character5]"), std::string::npos);
    // Writing keeps each pilot's file number and does not renumber from Character1; lastplayed is
    // read but never written.
    EXPECT_EQ(written.find("[Character1]"), std::string::npos);
    EXPECT_EQ(written.find("lastplayed"), std::string::npos);
    game::Roster again;
    ASSERT_EQ(ReadRoster(again), kVeOk);
    EXPECT_TRUE(again.slots[1].used && again.slots[4].used);
    EXPECT_EQ(again.current, 4);
    // attempts was 2 after the first read, but lastnum is not written back, so reading the written
    // file gives 0.
    EXPECT_EQ(again.slots[1].attempts, 0);
    EXPECT_EQ(ErrorLog(), "");
}

// Each case removes one field from Character1; the log holds exactly one line, so reading that
// record stops at the first missing field, and Character3 in slot 2 still loads.
TEST_F(RosterTest, TheFirstMissingFieldIsReportedAndDropsTheRecord) {
    const struct {
        const char* dropped;
        const char* report;
    } cases[] = {
        {"forenames", "twmenu.cpp line 466: Name corrupt/missing in character file.\n"},
        {"sirname", "twmenu.cpp line 472: Name corrupt/missing in character file.\n"},
        {"score", "twmenu.cpp line 482: Score corrupt/missing in character file.\n"},
        {"rank", "twmenu.cpp line 492: Rank corrupt/missing in character file.\n"},
        {"campaign", "twmenu.cpp line 502: Campaign corrupt/missing in character file.\n"},
        {"mission", "twmenu.cpp line 512: Mission corrupt/missing in character file.\n"},
        {"kills", "twmenu.cpp line 522: Kills corrupt/missing in character file.\n"},
        {"deaths", "twmenu.cpp line 532: Deaths corrupt/missing in character file.\n"},
        {"games", "twmenu.cpp line 542: Games corrupt/missing in character file.\n"},
    };
    for (const auto& c : cases) {
        // Reopened each time round because ErrorLog() closed it at the end of the previous case.
        ASSERT_EQ(TwError_Open((folder_.path() / "TarnwingErrorLog.txt").string().c_str()), 1);
        std::string fields = kCompleteFields;
        const size_t start = fields.find(std::string(c.dropped) + "=");
        // Erases from the key through its newline, e.g. the whole "score=750\n" line.
        fields.erase(start, fields.find('\n', start) + 1 - start);
        folder_.Write("characters.ini", PilotSection(1, fields) + PilotSection(3, kCompleteFields));
        game::Roster roster;
        ASSERT_EQ(ReadRoster(roster), kVeOk);
        EXPECT_FALSE(roster.slots[0].used) << c.dropped;
        EXPECT_TRUE(roster.slots[2].used) << c.dropped;
        EXPECT_EQ(ErrorLog(), c.report);
    }
}

TEST_F(RosterTest, BadValuesNeitherCrashNorPass) {
    const std::string longName(40, 'N');
    // Ten million digits, far beyond any integer's range; the record must be refused rather than
    // read.
    const std::string hugeScore(10 * 1024 * 1024, '7');
    folder_.Write("characters.ini",
                  PilotSection(1, "forenames=" + longName + "\nsirname=%s^x^\nscore=750\nrank=1\ncampaign=1\n"
                                  "mission=4\nkills=1\ndeaths=1\ngames=1\n") +
                      PilotSection(2, "forenames=A\nsirname=B\nscore=lots\nrank=1\ncampaign=1\nmission=4\nkills=1\n"
                                      "deaths=1\ngames=1\n") +
                      PilotSection(3, "forenames=A\nsirname=B\nscore=" + hugeScore +
                                          "\nrank=1\ncampaign=1\nmission=4\nkills=1\ndeaths=1\ngames=1\n") +
                      "[meta]\ncurrent=9\n");
    game::Roster roster;
    ASSERT_EQ(ReadRoster(roster), kVeOk);
    // A long name is kept cut to 31 characters; junk numbers drop the record.
    ASSERT_TRUE(roster.slots[0].used);
    EXPECT_EQ(std::string(roster.slots[0].forenames), longName.substr(0, 31));
    // The surname is stored character for character, format signs included.
    EXPECT_STREQ(roster.slots[0].surname, "%s^x^");
    EXPECT_FALSE(roster.slots[1].used);
    EXPECT_FALSE(roster.slots[2].used);
    // A current pilot outside the six slots is none.
    EXPECT_EQ(roster.current, -1);
}

// With no characters.ini in the folder, ReadRoster returns kVeFail before touching the roster, so
// the slot set here and current both survive.
TEST_F(RosterTest, AMissingFileLeavesTheRosterUnchanged) {
    game::Roster roster;
    roster.slots[3].used = true;
    roster.current = 3;
    EXPECT_EQ(ReadRoster(roster), kVeFail);
    EXPECT_TRUE(roster.slots[3].used);
    EXPECT_EQ(roster.current, 3);
}

// Rank 0 needs a score of 700: 699 fails and 700 promotes to rank 1; a score of 20000 still moves
// up only one rank per call; at rank 9 there is no higher rank, so nothing changes.
TEST(RankLadder, PromotionHappensAtTheRanksScoreAndOneRankAtATime) {
    game::Pilot pilot;
    pilot.score = 699;
    EXPECT_FALSE(game::PromoteOnce(pilot));
    pilot.score = 700;
    EXPECT_TRUE(game::PromoteOnce(pilot));
    EXPECT_EQ(pilot.rank, 1);
    // Far past several ranks' scores: still one step per victory.
    pilot.score = 20000;
    EXPECT_TRUE(game::PromoteOnce(pilot));
    EXPECT_EQ(pilot.rank, 2);
    pilot.rank = 9;
    EXPECT_FALSE(game::PromoteOnce(pilot));
    EXPECT_EQ(pilot.rank, 9);

    EXPECT_STREQ(game::Rank(0).name, "Corporal");
    EXPECT_STREQ(game::Rank(5).name, "Lieutentant");
    EXPECT_STREQ(game::Rank(8).shortName, "Lt Col.");
    EXPECT_STREQ(game::Rank(9).shortName, "Colonel");
}

// Cheats need a used slot whose mission is above 25: 25 is not enough, and a mission of 26 in an
// unused slot does not count.
TEST(RankLadder, CheatsUnlockPastMission25) {
    game::Roster roster;
    roster.slots[4].used = true;
    roster.slots[4].mission = 25;
    EXPECT_FALSE(game::CheatsUnlocked(roster));
    roster.slots[4].mission = 26;
    EXPECT_TRUE(game::CheatsUnlocked(roster));
    roster.slots[4].used = false;
    EXPECT_FALSE(game::CheatsUnlocked(roster));
}

}  // namespace
