/*
 * Checks the protection calls by round trips against real key files on disk. Protect and Unprotect
 * turn the calls into plain values, where an empty vector or an "error N" string stands for
 * failure. The key lies in the folder that tav::ConfigDir gives, and OtherUser moves it through
 * TAVRINO_ROOT to get a second key or a start without one. That variable belongs to the whole
 * process, so an OtherUser must be made before any threads start and outlive them.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <tav/roots.h>

#include "TestRoot.h"

namespace {

// An empty result can only mean failure, since even empty text gives a blob with header and tag.
std::vector<BYTE> Protect(const std::string& clear, const char16_t* desc = nullptr, DATA_BLOB* entropy = nullptr) {
  DATA_BLOB in{(DWORD)clear.size(), (BYTE*)clear.data()}, out{};
  if (!CryptProtectData(&in, desc, entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return {};
  std::vector<BYTE> blob(out.pbData, out.pbData + out.cbData);
  LocalFree(out.pbData);
  return blob;
}

// The clear text, or the last error as text when it cannot be unprotected.
std::string Unprotect(std::vector<BYTE> blob, DATA_BLOB* entropy = nullptr, std::u16string* desc = nullptr) {
  DATA_BLOB in{(DWORD)blob.size(), blob.data()}, out{};
  LPWSTR d = nullptr;
  if (!CryptUnprotectData(&in, desc ? &d : nullptr, entropy, nullptr, nullptr, 0, &out))
    return "error " + std::to_string(GetLastError());
  // Built from pointer and length, as the data has no terminator and may be empty.
  std::string clear((const char*)out.pbData, out.cbData);
  LocalFree(out.pbData);
  if (desc) {
    *desc = d;
    LocalFree(d);
  }
  return clear;
}

// Runs the body as another user: a fresh root, so another config folder and key.
struct OtherUser {
  // Initialised before the constructor body changes the variable, so it holds the old root.
  // TAVRINO_ROOT must already be set, because a string cannot be made from a null getenv result.
  std::string saved = std::getenv("TAVRINO_ROOT");
  explicit OtherUser(const std::string& name) { setenv("TAVRINO_ROOT", tavtest::FreshDir(name).c_str(), 1); }
  ~OtherUser() { setenv("TAVRINO_ROOT", saved.c_str(), 1); }
};

// Worked out on each call, so it follows the root that an OtherUser has set.
std::string KeyPath() { return (tav::ConfigDir() / "protect.key").string(); }

TEST(ProtectTest, RoundTripKeepsDataAndDescriptionAndMarksTheBlob) {
  const char* cases[] = {"", "secret", "pässwörd with spaces and \x01 bytes"};
  for (const char* clear : cases) {
    SCOPED_TRACE(clear);
    std::vector<BYTE> blob = Protect(clear, u"Profile password");
    ASSERT_FALSE(blob.empty());
    EXPECT_TRUE(TavIsProtectedData(blob.data(), (DWORD)blob.size()));
    EXPECT_EQ(std::string::npos, std::string(blob.begin(), blob.end()).find("secret"));
    std::u16string desc;
    EXPECT_EQ(clear, Unprotect(blob, nullptr, &desc));
    EXPECT_EQ(u"Profile password", desc);
  }
  // Two protections of one value differ (fresh nonce each time).
  EXPECT_NE(Protect("same"), Protect("same"));

  struct stat st;
  ASSERT_EQ(0, stat(KeyPath().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  // The file holds the raw key and nothing else.
  EXPECT_EQ(32, st.st_size);
}

TEST(ProtectTest, ClearValuesAreRecognisedAndDamagedOrForeignBlobsRefused) {
  // Starts with the mark but has only 22 bytes, fewer than the 60 of header and tag, so the length
  // gives it away.
  std::string clear = "TDP1 looks like a mark";
  EXPECT_FALSE(TavIsProtectedData((const BYTE*)clear.data(), (DWORD)clear.size()));
  EXPECT_FALSE(TavIsProtectedData(nullptr, 0));
  EXPECT_EQ("error " + std::to_string(ERROR_INVALID_DATA), Unprotect(std::vector<BYTE>(clear.begin(), clear.end())));

  std::vector<BYTE> blob = Protect("secret");
  std::vector<BYTE> damaged = blob;
  // The last byte belongs to the tag. Mark and key id stay intact, so it is decryption that
  // refuses the blob.
  damaged.back() ^= 1;
  EXPECT_EQ("error " + std::to_string((DWORD)NTE_BAD_KEY_STATE), Unprotect(damaged));

  BYTE salt[] = {1, 2, 3};
  // The wrong entropy is the first two of the same three bytes: a matching prefix must not be
  // enough.
  DATA_BLOB entropy{3, salt}, wrong{2, salt};
  std::vector<BYTE> salted = Protect("secret", nullptr, &entropy);
  EXPECT_EQ("secret", Unprotect(salted, &entropy));
  EXPECT_NE("secret", Unprotect(salted, &wrong));
  EXPECT_NE("secret", Unprotect(salted));

  {
    OtherUser other("other-user");
    EXPECT_EQ("error " + std::to_string((DWORD)NTE_BAD_KEY_STATE), Unprotect(blob));
    // The other user's own values work for them.
    EXPECT_EQ("theirs", Unprotect(Protect("theirs")));
  }
  // The scope above has ended and restored the root, so the first key is in use again.
  EXPECT_EQ("secret", Unprotect(blob));

  // One byte announced without a pointer is a bad parameter, unlike empty input, which may have a
  // null pointer.
  DATA_BLOB in{1, nullptr}, out{};
  EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
  DATA_BLOB some{1, salt};
  EXPECT_FALSE(CryptProtectData(&some, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_LOCAL_MACHINE, &out));
}

TEST(ProtectTest, KeyFileIsKeptPrivateAndABadOneRefused) {
  OtherUser fresh("key-file");
  std::vector<BYTE> blob = Protect("secret");
  ASSERT_FALSE(blob.empty());
  chmod(KeyPath().c_str(), 0644);
  EXPECT_EQ("secret", Unprotect(blob));
  struct stat st;
  ASSERT_EQ(0, stat(KeyPath().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // A truncated key file is not silently replaced by a new key.
  std::filesystem::resize_file(KeyPath(), 10);
  // With 10 of 32 bytes ReadExact fails, and Protect reports that instead of making a key.
  EXPECT_TRUE(Protect("x").empty());
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
}

// The fresh root has no key yet, so several threads may try to make it at once. Each writes only
// its own element of blobs, which needs no lock.
TEST(ProtectTest, ThreadsUsingTheKeyFirstAtOnceShareOneKey) {
  OtherUser fresh("race");
  std::vector<std::vector<BYTE>> blobs(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < blobs.size(); ++i) threads.emplace_back([&, i] { blobs[i] = Protect("v" + std::to_string(i)); });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < blobs.size(); ++i) EXPECT_EQ("v" + std::to_string(i), Unprotect(blobs[i]));
  // Losers of the race must remove their temporary files just as the winner does.
  int leftovers = 0;
  for (auto& e : std::filesystem::directory_iterator(tav::ConfigDir()))
    if (e.path().filename() != "protect.key") ++leftovers;
  EXPECT_EQ(0, leftovers);
}

}  // namespace
