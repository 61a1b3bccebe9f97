// The music: WAV headers, track ranges from cue indexes, copies out of a
// .bin, and the drive rip against a drive held in memory.

#include <gtest/gtest.h>

#include <cstring>

#include "setup/driver/completeness.h"
#include "setup/music/music.h"
#include "setup/music/wav_header.h"
#include "tests/fixtures/cue_image.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/setup/setup_test_support.h"

namespace fs = std::filesystem;

namespace {

// Reads a little-endian 32-bit value from the four bytes starting at `at`. The caller must keep
// at+3 inside the string.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
    return value;
}

// 1000 sectors of 2352 bytes give 2352000 data bytes. The RIFF size at offset 4 counts the 36
// header bytes after it plus the data, so it is 2352036.
TEST(SetupMusic, WavHeaderFor1000Sectors) {
    const auto header = setup::WavHeader(1000 * 2352);
    const std::string bytes(header.begin(), header.end());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(U32At(bytes, 4), 2352036u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32At(bytes, 16), 16u);
    // Each packed pair holds its first field in the low 16 bits. At offset 32 that gives block
    // align 4 (two 16-bit channels) and 16 bits per sample, and the byte rate at 28 is 44100 times
    // 4.
    EXPECT_EQ(U32At(bytes, 20), 1u | (2u << 16));  // PCM, 2 channels
    EXPECT_EQ(U32At(bytes, 24), 44100u);
    EXPECT_EQ(U32At(bytes, 28), 176400u);
    EXPECT_EQ(U32At(bytes, 32), 4u | (16u << 16));
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(U32At(bytes, 40), 2352000u);
}

// Cue times are minutes:seconds:frames at 75 frames a second, so 01:02:00 is 62 s, or sector 4650,
// and 10:00:00 is sector 45000. Only audio tracks 2 to 4 come back: the track type matches in any
// case (track 3 says "audio"), track 5 has no INDEX 01 and is dropped, and track 6 is not wanted.
TEST(SetupMusic, TrackRangesFollowTheCueIndexes) {
    setup::CueSheet sheet;
    ASSERT_TRUE(setup::ParseCueSheet("FILE \"a.bin\" BINARY\n"
                                     "TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n"
                                     "TRACK 02 AUDIO\n INDEX 00 01:00:00\n INDEX 01 01:02:00\n"
                                     "TRACK 03 audio\n INDEX 00 10:00:00\n INDEX 01 10:02:00\n"
                                     "TRACK 04 AUDIO\n INDEX 01 12:00:00\n"
                                     "TRACK 05 AUDIO\n INDEX 00 13:00:00\n"  // no INDEX 01
                                     "TRACK 06 AUDIO\n INDEX 01 14:00:00\n",
                                     "a.cue", sheet)
                    .ok());
    const std::vector<setup::ImageTrack> tracks = setup::ImageMusicTracks(sheet, 70000);
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].number, 2);
    EXPECT_EQ(tracks[0].start, 4650);
    // A kept track ends where the next track begins: at its INDEX 00 when it has a pregap,
    // otherwise at its INDEX 01.
    EXPECT_EQ(tracks[0].end, 45000);  // track 3's INDEX 00
    EXPECT_EQ(tracks[1].number, 3);
    EXPECT_EQ(tracks[1].start, 45150);
    EXPECT_EQ(tracks[1].end, 54000);  // track 4 has no pregap: its INDEX 01
    EXPECT_EQ(tracks[2].number, 4);
    EXPECT_EQ(tracks[2].end, 58500);  // track 5's INDEX 00; track 6 is not wanted
}

// Fills `frames` audio frames with (i*7)%251 plus the seed. Each track's bytes differ, so a
// shifted or swapped copy would fail the comparison.
std::string Tone(std::size_t frames, char seed) {
    std::string pcm(frames * setup::kAudioFrameSize, '\0');
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<char>(seed + i * 7 % 251);
    return pcm;
}

TEST(SetupMusic, ImageCopyWritesEachTrackUnchanged) {
    fixtures::TempFolder work, game;
    fixtures::CueImageSpec spec;
    spec.iso = std::string(20 * 2048, 'i');
    // Five audio tracks of different lengths, down to a single frame, follow the 20-sector data
    // track. Track 6 is there to show that it is left out.
    spec.audioTracks = {Tone(100, 1), Tone(30, 2), Tone(1, 3), Tone(75, 4), Tone(5, 5)};  // tracks 2 to 6
    const fixtures::CueImageFiles files = fixtures::WriteCueImage(work.path(), "corvus", spec);
    setup_test::RecordingProgress progress;
    const setup::Status status = setup::AddMusic(files.bin, game.path(), progress);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(progress.steps, std::vector<std::string>{"Copying the music"});
    // The whole copy is one step, followed by one message per written file in track order.
    EXPECT_EQ(progress.messages, (std::vector<std::string>{"music/track02.wav", "music/track03.wav",
                                                           "music/track04.wav", "music/track05.wav"}));
    for (int track = 2; track <= 5; ++track) {
        const std::string wav = fixtures::ReadFile(game.path() / "music" / setup::MusicFileName(track));
        const std::string& pcm = spec.audioTracks[track - 2];
        // Each file must be the 44-byte header followed by the track's bytes exactly as the image
        // held them.
        ASSERT_EQ(wav.size(), 44 + pcm.size()) << track;
        EXPECT_EQ(U32At(wav, 40), pcm.size());
        EXPECT_TRUE(wav.compare(44, std::string::npos, pcm) == 0) << track;
    }
    EXPECT_FALSE(fs::exists(game.path() / "music/track06.wav"));

    // A .bin cut short of what its cue sheet says.
    fs::resize_file(files.bin, fs::file_size(files.bin) - 200 * 2352);
    // Cutting 200 sectors removes more than track 6's 5 frames, so wanted tracks would run past
    // the end. The .cue path is accepted as the source too, and it must give the same length
    // check.
    EXPECT_EQ(setup::AddMusic(files.cue, game.path(), progress).error(),
              "The CD image is shorter than its .cue file says.");
}

TEST(SetupMusic, OtherSourcesAreRefused) {
    fixtures::TempFolder work;
    work.Write("disc.iso", "x");
    work.Write("lone.bin", "x");
    setup_test::RecordingProgress progress;
    // An .iso, a .bin with no cue sheet naming it, and a folder are all refused with the same
    // message.
    for (const char* source : {"disc.iso", "lone.bin", "."})
        EXPECT_EQ(setup::AddMusic(work.path() / source, work.path(), progress).error(),
                  "The music is on the CD. Choose the CD drive or a .cue CD image.")
            << source;
}

// A drive held in memory: each frame's bytes say which sector it is.
class MemoryDrive : public setup::CdDrive {
public:
    // The track list that ReadToc hands back. When it is empty, ReadToc fails with code 5.
    std::vector<setup::TocEntry> toc;
    long failAt = -1;          // a request covering this sector fails
    long stopAt = -1;          // the user presses Stop when this sector is read
    setup::Progress* progress = nullptr;
    // The most sectors asked for in any one ReadAudio call, so a test can check how the rip splits
    // its reads.
    int largestRequest = 0;

    int ReadToc(std::vector<setup::TocEntry>& entries) override {
        entries = toc;
        return toc.empty() ? 5 : 0;
    }
    // A request fails with code 23 when its range, sector to sector+count-1, covers failAt. A
    // request covering stopAt still succeeds but sets the progress's stop flag, so the rip only
    // sees Stop after that read returns.
    int ReadAudio(long sector, int count, std::uint8_t* out) override {
        largestRequest = std::max(largestRequest, count);
        if (failAt >= sector && failAt < sector + count) return 23;
        if (progress && stopAt >= sector && stopAt < sector + count) progress->stop = true;
        for (int i = 0; i < count; ++i) Fill(sector + i, out + static_cast<std::size_t>(i) * setup::kAudioFrameSize);
        return 0;
    }
    // Byte i of a frame is sector*3+i, truncated to 8 bits. A frame therefore shows which sector
    // it came from, and a test can rebuild the expected bytes of any sector.
    static void Fill(long sector, std::uint8_t* frame) {
        for (int i = 0; i < setup::kAudioFrameSize; ++i) frame[i] = static_cast<std::uint8_t>(sector * 3 + i);
    }
};

// Appended to every drive-rip error after its cause.
constexpr const char* kRipperHint =
    "\nThe game runs without it. You can also use any CD ripper: save CD tracks 2 to 5 as music/track02.wav to "
    "track05.wav.";

TEST(SetupMusic, DriveRipEndsAudioBeforeADataTrack) {
    fixtures::TempFolder game;
    MemoryDrive drive;
    // An enhanced CD: data track 1, audio 2 to 5, data track 6 after them.
    drive.toc = {{1, 0, true},    {2, 300, false},   {3, 345, false},  {4, 400, false},
                 {5, 421, false}, {6, 11900, true}, {setup::kLeadOutTrack, 13000, false}};
    setup_test::RecordingProgress progress;
    const setup::Status status = setup::ReadMusicFromDrive(drive, game.path(), progress);
    ASSERT_TRUE(status.ok()) << status.error();
    // Track 3's 55 sectors take more than one request, and no request may exceed 20 sectors.
    EXPECT_EQ(drive.largestRequest, 20);
    // Tracks 2 to 4 end where the next track starts (345-300, 400-345, 421-400). Track 5 ends
    // 11400 sectors before data track 6, at sector 500, so it holds 79 sectors.
    const long expectedLengths[] = {45, 55, 21, 11900 - 11400 - 421};
    for (int track = 2; track <= 5; ++track) {
        const std::string wav = fixtures::ReadFile(game.path() / "music" / setup::MusicFileName(track));
        const long length = expectedLengths[track - 2];
        ASSERT_EQ(wav.size(), 44 + static_cast<std::size_t>(length) * 2352) << track;
        EXPECT_EQ(U32At(wav, 40), length * 2352u);
        std::uint8_t frame[setup::kAudioFrameSize];
        // toc[track-1] is this track's entry. Its last sector, start+length-1, must be the file's
        // last frame, which shows the rip neither stops short nor runs over.
        MemoryDrive::Fill(drive.toc[track - 1].start + length - 1, frame);
        EXPECT_EQ(std::memcmp(wav.data() + wav.size() - sizeof frame, frame, sizeof frame), 0) << track;
    }
    // A track is written as .part and renamed when finished, so no .part file remains after a
    // successful rip.
    EXPECT_FALSE(fs::exists(game.path() / "music/track05.wav.part"));
    EXPECT_EQ(progress.messages.back(), "music/track05.wav");
}

TEST(SetupMusic, DriveRipFailuresKeepFinishedTracks) {
    struct Case {
        const char* what;
        std::vector<setup::TocEntry> toc;
        long failAt;
        long stopAt;
        std::string text;
        int finishedTracks;       // track02 .. before this many are final
        bool partLeft;            // the track in progress stays as .part
    };
    // Four audio tracks of 100 sectors each, from sector 100 to the lead-out at 500.
    const std::vector<setup::TocEntry> fullCd = {
        {1, 0, true}, {2, 100, false}, {3, 200, false}, {4, 300, false}, {5, 400, false},
        {setup::kLeadOutTrack, 500, false}};
    // On a CD without track 5, tracks 2 to 4 are still ripped before the error. A failed read at
    // 250 falls in track 3 and a stop at 310 falls in track 4; each leaves that track's .part file
    // and every earlier track final. With no track list, nothing is written.
    const Case cases[] = {
        {"tracks 2 to 4 only",
         {{1, 0, true}, {2, 100, false}, {3, 200, false}, {4, 300, false}, {setup::kLeadOutTrack, 400, false}},
         -1, -1, "the CD has no audio track 5", 3, false},
        {"failed read in track 3", fullCd, 250, -1, "the drive does not read audio (error 23)", 1, true},
        {"stopped in track 4", fullCd, -1, 310, "stopped", 2, true},
        {"no track list", {}, -1, -1, "cannot read the CD's track list (error 5)", 0, false},
    };
    for (const Case& c : cases) {
        fixtures::TempFolder game;
        MemoryDrive drive;
        setup_test::RecordingProgress progress;
        drive.toc = c.toc;
        drive.failAt = c.failAt;
        drive.stopAt = c.stopAt;
        // The drive sets Stop on the same progress object that the rip is given.
        drive.progress = &progress;
        const setup::Status status = setup::ReadMusicFromDrive(drive, game.path(), progress);
        EXPECT_EQ(status.error(), "Could not read the music from the CD: " + c.text + kRipperHint) << c.what;
        for (int track = 2; track <= 5; ++track) {
            const fs::path final = game.path() / "music" / setup::MusicFileName(track);
            // Tracks 2 up to 1+finishedTracks must exist as final files.
            EXPECT_EQ(fs::exists(final), track - 2 < c.finishedTracks) << c.what << " track " << track;
            // The track right after the finished ones is the one being read when the rip ended.
            const bool inProgress = track - 2 == c.finishedTracks;
            fs::path part = final;
            part += ".part";
            EXPECT_EQ(fs::exists(part), inProgress && c.partLeft) << c.what << " track " << track;
        }
    }
}

}  // namespace
