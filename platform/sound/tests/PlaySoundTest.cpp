// PlaySound reads WAVE sounds from memory, files and resource packs and plays
// them through ALSA: to its null device here, so the real path runs without
// a sound card; without any device it answers FALSE and stays silent.
#include <gtest/gtest.h>

#include "TestRoot.h"
#include "mmsystem.h"
#include "tav/roots.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds a canonical PCM WAVE image with a 44-byte header followed by the samples. Wave(8000, 16,
// 1, 400) has 400 * 1 * 16 / 8 = 800 data bytes, so the whole vector is 844 bytes long.
std::vector<uint8_t> Wave(unsigned rate, unsigned bits, unsigned channels, size_t frames) {
  // WAVE fields are little-endian; shifting writes the low byte first whatever the byte order of
  // the host.
  auto put32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  auto put16 = [](std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
  };
  size_t bytes = frames * channels * bits / 8;
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data chunk's head make 36, so 800 data bytes give 836.
  put32(v, static_cast<uint32_t>(36 + bytes));
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(v, 16);
  put16(v, 1);
  put16(v, static_cast<uint16_t>(channels));
  put32(v, rate);
  // Bytes per second, then bytes per frame: 8000 Hz, 16 bits, mono gives 16000 and 2.
  put32(v, rate * channels * bits / 8);
  put16(v, static_cast<uint16_t>(channels * bits / 8));
  put16(v, static_cast<uint16_t>(bits));
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  put32(v, static_cast<uint32_t>(bytes));
  // A sawtooth that wraps at 256 (i = 37 gives 259, stored as 3), so the data is not plain
  // silence.
  for (size_t i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(i * 7));
  return v;
}

class PlaySoundTest : public ::testing::Test {
 protected:
  // Runs before each test's body, so a test may still choose another device by setting the
  // variable again.
  void SetUp() override { setenv("TAV_SOUND_DEVICE", "null", 1); }
  void TearDown() override { unsetenv("TAV_SOUND_DEVICE"); }
};

TEST_F(PlaySoundTest, PlaysMemoryAndFileSoundsAndRefusesWhatIsNoWave) {
  auto wave = Wave(8000, 16, 1, 400);  // 50 ms
  EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_MEMORY | SND_SYNC));
  auto eight = Wave(11025, 8, 2, 200);
  EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(eight.data()), nullptr, SND_MEMORY | SND_SYNC));

  std::string path = tavtest::FreshDir("sound") + "/ring.wav";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // PlaySoundW opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), wave.size());
  std::u16string win = tav::ToWindowsPath(path);
  EXPECT_TRUE(PlaySoundW(win.c_str(), nullptr, SND_FILENAME | SND_SYNC));
  EXPECT_TRUE(PlaySoundW(win.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0)) << "stops the one playing";

  std::u16string missing = tav::ToWindowsPath(tavtest::FreshDir("sound2") + "/none.wav");
  EXPECT_FALSE(PlaySoundW(missing.c_str(), nullptr, SND_FILENAME | SND_SYNC));
  auto bad = wave;
  // Offset 20 is the low byte of the format tag: 12 bytes of RIFF head plus 8 of the fmt chunk's
  // head come before it.
  bad[20] = 2;  // not PCM
  EXPECT_FALSE(PlaySoundW(reinterpret_cast<LPCWSTR>(bad.data()), nullptr, SND_MEMORY | SND_SYNC));
  // A file that breaks off inside its header.
  std::string cutPath = tavtest::FreshDir("sound3") + "/cut.wav";
  // 30 bytes end halfway through the byte rate at offsets 28 to 31, so the fmt chunk is incomplete
  // and no data chunk follows.
  std::ofstream(cutPath, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), 30);
  std::u16string cut = tav::ToWindowsPath(cutPath);
  EXPECT_FALSE(PlaySoundW(cut.c_str(), nullptr, SND_FILENAME | SND_SYNC));
}

TEST_F(PlaySoundTest, PlaysAWaveResourceOfAPack) {
  std::u16string pack = tav::ToWindowsPath(std::string(TAV_TEST_PACKS) + "/Fixture.dll");
  HMODULE h = LoadLibraryW(pack.c_str());
  ASSERT_NE(h, nullptr);
  // The resource flag holds the memory bit: the id must not be read as bytes.
  EXPECT_TRUE(PlaySoundW(MAKEINTRESOURCEW(300), h, SND_RESOURCE | SND_SYNC));
  EXPECT_TRUE(PlaySoundW(MAKEINTRESOURCEW(300), h, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT));
  EXPECT_FALSE(PlaySoundW(MAKEINTRESOURCEW(301), h, SND_RESOURCE | SND_SYNC));
  // Stops the asynchronous sound before the module that holds its resource is released.
  PlaySoundW(nullptr, nullptr, 0);
  FreeLibrary(h);
}

TEST_F(PlaySoundTest, WithoutADeviceItIsSilentAndSaysSo) {
  setenv("TAV_SOUND_DEVICE", "hw:97", 1);  // no such card
  auto wave = Wave(8000, 16, 1, 80);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, SND_MEMORY | SND_SYNC));
  // The sound lasts only 10 ms (80 frames at 8000 Hz); the wide limit catches a call that hangs on
  // the absent device.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
