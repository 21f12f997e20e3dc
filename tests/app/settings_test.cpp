/*
 * Tests the binary settings record and the reading and writing of it. readSettings reads it from a
 * stream and readSettingsBytes from a buffer; multi-byte fields are little-endian. A 20-byte core
 * holds a 32-bit version, the mouse byte, a 32-bit reserved value, a 32-bit resolution index and
 * seven flag bytes, and a 32-bit idle time in minutes may follow. Any fault in the core gives the
 * full defaults, while a bad index or idle time only resets that field. writeSettingsFile writes
 * the record back.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The defaults hold index 0, the desktop mode, whose width, height and bits all read as 0, and an
// idle time of 5 minutes.
static void expectDefaults(const SaverSettings& s) {
    EXPECT_FALSE(s.showFrameRate);
    EXPECT_TRUE(s.showClock);
    EXPECT_FALSE(s.analogClock);
    EXPECT_FALSE(s.clock24Hours);
    EXPECT_TRUE(s.largeClock);
    EXPECT_TRUE(s.showCalendar);
    EXPECT_FALSE(s.russianCalendar);
    EXPECT_FALSE(s.mouseMoveEnds);
    EXPECT_EQ(0u, s.reservedValue);
    EXPECT_EQ(0u, s.resolutionIndex);
    EXPECT_EQ(0, s.resolutionWidth());
    EXPECT_EQ(0, s.resolutionHeight());
    EXPECT_EQ(0, s.resolutionBits());
    EXPECT_EQ(5u, s.idleMinutes);
}

// version 1, mouse, reserved 0x01020304, index 3, then the seven flags
static std::vector<uint8_t> versionOneFile() {
    // Bytes 4,3,2,1 read little-endian as 0x01020304. The index 3,0,0,0 fills bytes 9 to 12, and
    // the flags in bytes 13 to 19 run from showFrameRate to russianCalendar, in the order the
    // first test checks them.
    return {1, 0, 0, 0, 1, 4, 3, 2, 1, 3, 0, 0, 0, 1, 0, 1, 1, 0, 0, 7};
}

static SaverSettings readFrom(const std::vector<uint8_t>& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return readSettings(in);
}

TEST(ReadSettings, VersionOneFieldsInFileOrder) {
    SaverSettings s = readFrom(versionOneFile());
    EXPECT_TRUE(s.mouseMoveEnds);
    EXPECT_EQ(0x01020304u, s.reservedValue);
    EXPECT_EQ(3u, s.resolutionIndex);
    EXPECT_EQ(1024, s.resolutionWidth());
    EXPECT_EQ(768, s.resolutionHeight());
    // Index 3 maps to 1024x768 at 32 bits.
    EXPECT_EQ(32, s.resolutionBits());
    EXPECT_TRUE(s.showFrameRate);
    EXPECT_FALSE(s.showClock);
    EXPECT_TRUE(s.analogClock);
    EXPECT_TRUE(s.clock24Hours);
    EXPECT_FALSE(s.largeClock);
    EXPECT_FALSE(s.showCalendar);
    EXPECT_TRUE(s.russianCalendar);  // any non-zero byte is true
}

TEST(ReadSettings, IdleTimeFollowsTheCoreWhenThere) {
    EXPECT_EQ(5u, readFrom(versionOneFile()).idleMinutes);  // a file from before the idle time
    std::vector<uint8_t> file = versionOneFile();
    // Appending 30,0,0,0 after the 20-byte core gives 30 minutes while the core fields read as
    // before.
    file.insert(file.end(), {30, 0, 0, 0});
    SaverSettings s = readFrom(file);
    EXPECT_EQ(30u, s.idleMinutes);
    EXPECT_EQ(3u, s.resolutionIndex);
    const uint32_t outside[] = {0, 1441, 0xFFFFFFFFu};
    for (uint32_t minutes : outside) {
        // Each value is written little-endian into bytes 20 to 23. 0, 1441 and 0xFFFFFFFF each
        // fall back to 5 minutes, so the idle time is kept only from 1 to 1440.
        for (int i = 0; i < 4; i++) file[20 + i] = (uint8_t)(minutes >> (8 * i));
        SaverSettings damaged = readSettingsBytes(file.data(), file.size());
        EXPECT_EQ(5u, damaged.idleMinutes) << minutes;
        EXPECT_TRUE(damaged.mouseMoveEnds);  // the core still counts
    }
    // An idle time cut short is no idle time.
    EXPECT_EQ(5u, readSettingsBytes(file.data(), 23).idleMinutes);
}

TEST(ReadSettings, OtherVersionsGiveTheDefaults) {
    std::vector<uint8_t> file = versionOneFile();
    for (uint8_t version : {0, 2, 255}) {
        file[0] = version;
        expectDefaults(readFrom(file));
    }
    // The version is read as a whole 32-bit word, so a stray high byte makes it an unknown
    // version.
    file[0] = 1;
    file[3] = 1;  // 0x01000001
    expectDefaults(readFrom(file));
}

TEST(ReadSettings, EveryTruncationGivesTheDefaults) {
    std::vector<uint8_t> file = versionOneFile();
    // Lengths 0 to 19 cover every cut inside the core, and both readers must give the full
    // defaults for each.
    for (size_t length = 0; length < file.size(); length++) {
        std::vector<uint8_t> part(file.begin(), file.begin() + (ptrdiff_t)length);
        SCOPED_TRACE(length);
        expectDefaults(readFrom(part));
        expectDefaults(readSettingsBytes(part.data(), part.size()));
    }
}

TEST(ReadSettings, IndexPastTheTableIsTheDesktopMode) {
    std::vector<uint8_t> file = versionOneFile();
    // The table ends at index 9 (1600x1200). Any larger index reads back as 0 rather than voiding
    // the whole file.
    for (uint8_t index : {10, 11, 255}) {
        file[9] = index;
        SaverSettings s = readFrom(file);
        EXPECT_EQ(0u, s.resolutionIndex);
        EXPECT_EQ(0, s.resolutionWidth());
        EXPECT_TRUE(s.mouseMoveEnds);  // the rest of the file still counts
    }
    SaverSettings direct = defaultSettings();
    direct.resolutionIndex = 0xFFFFFFFFu;
    EXPECT_EQ(0, direct.resolutionWidth());
    direct.resolutionIndex = 9;
    EXPECT_EQ(1600, direct.resolutionWidth());
    EXPECT_EQ(1200, direct.resolutionHeight());
}

TEST(WriteSettings, RoundTripsThroughTheFileAtomically) {
    char folder[] = "/tmp/lumivane-settings-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string path = std::string(folder) + "/" + settingsFileName;
    SaverSettings s = readFrom(versionOneFile());
    s.russianCalendar = true;
    ASSERT_TRUE(writeSettingsFile(path, s));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> expected = versionOneFile();
    // Byte 19 was 7 on reading, but the writer stores a true flag as 1. It also appends the idle
    // time even though the source file had none.
    expected[19] = 1;
    expected.insert(expected.end(), {5, 0, 0, 0});  // the default idle time, now kept
    EXPECT_EQ(std::string(expected.begin(), expected.end()), bytes);

    // Replacing leaves no temporary files behind.
    ASSERT_TRUE(writeSettingsFile(path, defaultSettings()));
    EXPECT_EQ(0, remove(path.c_str()));
    EXPECT_EQ(0, rmdir(folder));
    // With the folder removed the write cannot create its file and reports false.
    EXPECT_FALSE(writeSettingsFile(path, s));  // the folder is gone
}
