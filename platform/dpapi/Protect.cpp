// CryptProtectData and CryptUnprotectData for the current user over
// libsodium, with the user's key in a private file of the config folder.
//
// Blob: "TDP1" | key id (16) | nonce (24) | sealed( description bytes (u32, LE) |
//        description (UTF-16) | data ) with the mark, the key id and the
// entropy as associated data.
#include <windows.h>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <tav/roots.h>

namespace {

constexpr char kMark[4] = {'T', 'D', 'P', '1'};
constexpr size_t kIdSize = 16;
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// 4 + 16 + 24 = 44 bytes, all stored in the clear in front of the sealed part.
constexpr size_t kHeaderSize = sizeof kMark + kIdSize + kNonceSize;

// The destructor wipes the key bytes on every way out of a function that holds a Key. The id needs
// no wiping, as each blob carries it openly.
struct Key {
  unsigned char bytes[kKeySize];
  unsigned char id[kIdSize];
  ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// Goes on after short reads and interrupted calls. End of file before n bytes is a failure, and so
// is a byte left over after them, so a key file of any other length is refused.
bool ReadExact(int fd, unsigned char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, buf + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += (size_t)r;
  }
  unsigned char extra;
  return read(fd, &extra, 1) == 0;  // exactly n bytes
}

bool WriteAll(int fd, const unsigned char* buf, size_t n) {
  size_t put = 0;
  while (put < n) {
    ssize_t w = write(fd, buf + put, n - put);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    put += (size_t)w;
  }
  return true;
}

// Opens the key file and checks that it is ours and private.
bool LoadKeyFile(const std::string& path, Key* key) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use the open
  // descriptor, so they concern the very file that is read, even if the name is replaced
  // meanwhile.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  // A file that group or others can reach is narrowed rather than refused: 0644 & 077 is 044, so
  // the mode becomes 0600. If that fails, the key is not used.
  if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0600) == 0;
  ok = ok && ReadExact(fd, key->bytes, kKeySize);
  close(fd);
  return ok;
}

// The key of the current user, made on first use. Two processes making it at
// once end with the same key: the file appears whole through link().
bool UserKey(Key* key) {
  // Only a negative result is a failure; libsodium returns 1 when it is already initialised, so
  // calling this each time is fine.
  if (sodium_init() < 0) return false;
  std::filesystem::path dir = tav::ConfigDir();
  if (!tav::EnsureDir(dir)) return false;
  std::string path = (dir / "protect.key").string();
  // Only a missing file leads to a new key. A damaged one goes on to LoadKeyFile and fails there,
  // since replacing it would make every blob sealed with the old key unreadable.
  if (access(path.c_str(), F_OK) != 0) {
    char suffix[17];
    snprintf(suffix, sizeof suffix, "%08x%08x", randombytes_random(), randombytes_random());
    std::string tmp = path + ".new." + suffix;
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    unsigned char fresh[kKeySize];
    randombytes_buf(fresh, sizeof fresh);
    // The bytes must be on disk before link() gives them their final name, or a crash could leave
    // a key file without its contents.
    bool ok = WriteAll(fd, fresh, sizeof fresh) && fsync(fd) == 0;
    sodium_memzero(fresh, sizeof fresh);
    close(fd);
    // EEXIST means that another thread or process was first. The key made here is then dropped,
    // and LoadKeyFile below reads the winner's.
    if (ok && link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
    // Runs on success and failure alike; after a successful link the key lives on under its second
    // name.
    unlink(tmp.c_str());
    if (!ok) return false;
  }
  if (!LoadKeyFile(path, key)) return false;
  static const unsigned char kIdContext[] = "tavrino protect key id";
  // The id is a 16-byte hash of the fixed text, keyed with the user's key, so it names the key
  // without revealing it. Changing the text would change every id and make existing blobs refused.
  crypto_generichash(key->id, kIdSize, kIdContext, sizeof kIdContext - 1, key->bytes, kKeySize);
  return true;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Both directions must build the same bytes, or decryption fails: the first 20 of the header, then
// the entropy. Three bytes of entropy give 23 in all; null and empty entropy give the same 20.
std::vector<unsigned char> AssociatedData(const unsigned char* header, const DATA_BLOB* entropy) {
  size_t extra = entropy && entropy->pbData ? entropy->cbData : 0;
  std::vector<unsigned char> ad(sizeof kMark + kIdSize + extra);
  std::memcpy(ad.data(), header, sizeof kMark + kIdSize);
  if (extra) std::memcpy(ad.data() + sizeof kMark + kIdSize, entropy->pbData, extra);
  return ad;
}

}  // namespace

// Looks only at the length, at least 44 + 16 = 60 bytes, and the mark. True does not mean that the
// blob can be opened.
extern "C" BOOL TavIsProtectedData(const BYTE* data, DWORD size) {
  return data && size >= kHeaderSize + kTagSize && std::memcmp(data, kMark, sizeof kMark) == 0;
}

extern "C" BOOL CryptProtectData(DATA_BLOB* in, LPCWSTR description, DATA_BLOB* entropy, PVOID,
                                 CRYPTPROTECT_PROMPTSTRUCT*, DWORD flags, DATA_BLOB* out) {
  if (!in || !out || (in->cbData && !in->pbData)) return Fail(ERROR_INVALID_PARAMETER);
  out->cbData = 0;
  out->pbData = nullptr;
  if (flags & CRYPTPROTECT_LOCAL_MACHINE) return Fail(ERROR_NOT_SUPPORTED);
  Key key;
  if (!UserKey(&key)) return Fail(ERROR_ACCESS_DENIED);

  std::u16string desc = description ? std::u16string(description) : std::u16string();
  uint32_t descBytes = (uint32_t)(desc.size() * sizeof(char16_t));
  std::vector<unsigned char> plain(4 + descBytes + in->cbData);
  // The length goes first, low byte first, so that the reader can split description from data:
  // "ab" takes 4 bytes of UTF-16 and gives 04 00 00 00.
  for (int i = 0; i < 4; ++i) plain[i] = (unsigned char)(descBytes >> (8 * i));
  if (descBytes) std::memcpy(plain.data() + 4, desc.data(), descBytes);
  if (in->cbData) std::memcpy(plain.data() + 4 + descBytes, in->pbData, in->cbData);

  size_t total = kHeaderSize + plain.size() + kTagSize;
  auto* blob = static_cast<unsigned char*>(LocalAlloc(LMEM_FIXED, total));
  if (!blob) {
    sodium_memzero(plain.data(), plain.size());
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  std::memcpy(blob, kMark, sizeof kMark);
  std::memcpy(blob + sizeof kMark, key.id, kIdSize);
  unsigned char* nonce = blob + sizeof kMark + kIdSize;
  randombytes_buf(nonce, kNonceSize);
  // Reads the mark and key id back from the blob, so both must have been copied there already.
  std::vector<unsigned char> ad = AssociatedData(blob, entropy);
  unsigned long long sealed = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(blob + kHeaderSize, &sealed, plain.data(), plain.size(), ad.data(),
                                             ad.size(), nullptr, nonce, key.bytes);
  sodium_memzero(plain.data(), plain.size());
  out->cbData = (DWORD)(kHeaderSize + sealed);
  out->pbData = blob;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

extern "C" BOOL CryptUnprotectData(DATA_BLOB* in, LPWSTR* description, DATA_BLOB* entropy, PVOID,
                                   CRYPTPROTECT_PROMPTSTRUCT*, DWORD flags, DATA_BLOB* out) {
  if (description) *description = nullptr;
  if (!in || !out || (in->cbData && !in->pbData)) return Fail(ERROR_INVALID_PARAMETER);
  out->cbData = 0;
  out->pbData = nullptr;
  if (!TavIsProtectedData(in->pbData, in->cbData)) return Fail(ERROR_INVALID_DATA);
  Key key;
  if (!UserKey(&key)) return Fail(ERROR_ACCESS_DENIED);
  // Tells a blob of another key apart before any decryption; the caller sees the same error as for
  // a failed decryption.
  if (sodium_memcmp(in->pbData + sizeof kMark, key.id, kIdSize) != 0) return Fail((DWORD)NTE_BAD_KEY_STATE);

  const unsigned char* nonce = in->pbData + sizeof kMark + kIdSize;
  size_t sealedSize = in->cbData - kHeaderSize;
  // Cannot wrap: TavIsProtectedData has already required room for the header and tag.
  std::vector<unsigned char> plain(sealedSize - kTagSize);
  std::vector<unsigned char> ad = AssociatedData(in->pbData, entropy);
  unsigned long long opened = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &opened, nullptr, in->pbData + kHeaderSize, sealedSize,
                                                 ad.data(), ad.size(), nonce, key.bytes) != 0)
    return Fail((DWORD)NTE_BAD_KEY_STATE);
  if (opened < 4) return Fail((DWORD)NTE_BAD_DATA);
  uint32_t descBytes = 0;
  for (int i = 0; i < 4; ++i) descBytes |= (uint32_t)plain[i] << (8 * i);
  // opened is at least 4 here, so the subtraction cannot wrap, and an odd length cannot be UTF-16.
  if (descBytes > opened - 4 || descBytes % 2) {
    sodium_memzero(plain.data(), plain.size());
    return Fail((DWORD)NTE_BAD_DATA);
  }
  size_t dataSize = opened - 4 - descBytes;
  // Empty data still gets a block, because LocalAlloc asks for at least one byte; null therefore
  // means failure only.
  auto* data = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, dataSize));
  LPWSTR desc = nullptr;
  // The extra zeroed WCHAR terminates the description, which is stored without an end.
  if (description) desc = static_cast<LPWSTR>(LocalAlloc(LMEM_ZEROINIT, descBytes + sizeof(WCHAR)));
  if (!data || (description && !desc)) {
    LocalFree(data);
    LocalFree(desc);
    sodium_memzero(plain.data(), plain.size());
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (dataSize) std::memcpy(data, plain.data() + 4 + descBytes, dataSize);
  if (desc && descBytes) std::memcpy(desc, plain.data() + 4, descBytes);
  sodium_memzero(plain.data(), plain.size());
  out->cbData = (DWORD)dataSize;
  out->pbData = data;
  if (description) *description = desc;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
