// PlaySound over ALSA. The device is ALSA's "default" (PulseAudio or
// PipeWire behind it where they run), or the one TAV_SOUND_DEVICE names.
// Without a device the sound is dropped and the reason logged once.
#include "mmsystem.h"

#include "mfc/resources.h"
#include "tav/roots.h"
#include "win/kernel.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Plays waves from memory, module resources or files through ALSA. PlaySoundW raises a shared
// generation counter, lets ReadSound fetch the bytes and ParseWave turn them into a Pcm, then runs
// Play on the calling thread or a detached one. Play compares its own generation with the counter
// before each chunk, so a newer call ends an older sound without waiting for its thread.
void Log(const std::string& s) { OutputDebugStringA(("[SOUND] " + s + "\n").c_str()); }

// The samples stay interleaved as in the file; the fields may be relied on only after ParseWave
// returned true.
struct Pcm {
  unsigned channels = 0;
  unsigned rate = 0;
  unsigned bits = 0;
  std::vector<uint8_t> data;
};

// Little-endian. The top byte is widened first because shifting it as an int could overflow.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A RIFF WAVE of uncompressed 8- or 16-bit PCM; false for anything else.
bool ParseWave(const uint8_t* p, size_t n, Pcm& out) {
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
  size_t at = 12;
  bool fmt = false;
  while (at + 8 <= n) {
    uint32_t size = Get32(p + at + 4);
    const uint8_t* body = p + at + 8;
    size_t avail = n - at - 8;
    if (size > avail) size = static_cast<uint32_t>(avail);  // a cut file plays what it has
    // The bit depth lies at bytes 14 and 15, so a shorter chunk is skipped like an unknown one.
    if (std::memcmp(p + at, "fmt ", 4) == 0 && size >= 16) {
      if (Get16(body) != 1) return false;
      out.channels = Get16(body + 2);
      out.rate = Get32(body + 4);
      out.bits = Get16(body + 14);
      fmt = true;
    } else if (std::memcmp(p + at, "data", 4) == 0 && fmt) {
      out.data.assign(body, body + size);
      // These limits also keep the frame size in Play above zero, which it divides by.
      return out.channels >= 1 && out.channels <= 8 && out.rate >= 1000 && out.rate <= 192000 &&
             (out.bits == 8 || out.bits == 16);
    }
    // Chunks are padded to even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

bool ReadSound(LPCWSTR sound, HMODULE hmod, DWORD flags, std::vector<uint8_t>& bytes) {
  // SND_RESOURCE holds the SND_MEMORY bit: it is told apart first.
  if ((flags & SND_RESOURCE) != SND_RESOURCE && (flags & SND_MEMORY)) {
    const auto* p = reinterpret_cast<const uint8_t*>(sound);
    if (std::memcmp(p, "RIFF", 4) != 0) return false;
    size_t n = Get32(p + 4) + 8;
    bytes.assign(p, p + n);
    return true;
  }
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    // Without a module the framework's resource chain picks the one that has the wave.
    HMODULE module = hmod ? hmod : AfxFindResourceHandle(sound, u"WAVE");
    HRSRC r = FindResourceW(module, sound, u"WAVE");
    if (!r) return false;
    HGLOBAL g = LoadResource(module, r);
    auto* p = static_cast<const uint8_t*>(LockResource(g));
    DWORD n = SizeofResource(module, r);
    if (!p || !n) return false;
    bytes.assign(p, p + n);
    return true;
  }
  std::ifstream f(tav::FromWindowsPath(sound), std::ios::binary);
  if (!f) return false;
  bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

// Replaces ALSA's default handler, which prints to stderr.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

// Atomic because detached threads read it while callers raise it.
std::atomic<unsigned> g_generation{0};
std::mutex g_logLock;
bool g_noDeviceLogged = false;

// Plays to the end, or until another sound starts; false without a device.
bool Play(const Pcm& pcm, unsigned generation, bool loop) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(Quiet); });
  const char* env = std::getenv("TAV_SOUND_DEVICE");
  // An empty variable counts as unset.
  std::string device = env && *env ? env : "default";
  snd_pcm_t* h = nullptr;
  int err = snd_pcm_open(&h, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
  if (err < 0) {
    std::lock_guard<std::mutex> l(g_logLock);
    if (!g_noDeviceLogged) Log("no sound device (" + device + ": " + snd_strerror(err) + "); sounds are not played");
    g_noDeviceLogged = true;
    return false;
  }
  // The last two arguments allow resampling and ask for a latency of 200000 microseconds.
  err = snd_pcm_set_params(h, pcm.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           pcm.channels, pcm.rate, 1, 200000);
  if (err < 0) {
    Log(std::string("the sound device refused the format: ") + snd_strerror(err));
    snd_pcm_close(h);
    return false;
  }
  size_t frameBytes = pcm.channels * pcm.bits / 8;
  // A trailing partial frame is dropped: 10 bytes of 16-bit stereo give 2 frames of 4 bytes.
  size_t frames = pcm.data.size() / frameBytes;
  do {
    size_t at = 0;
    while (at < frames && g_generation.load() == generation) {
      size_t chunk = std::min<size_t>(frames - at, 1024);
      snd_pcm_sframes_t w = snd_pcm_writei(h, pcm.data.data() + at * frameBytes, chunk);
      // A successful recovery returns 0, so the position stays and the same chunk is written
      // again.
      if (w < 0) w = snd_pcm_recover(h, static_cast<int>(w), 1);
      if (w < 0) break;
      at += static_cast<size_t>(w);
    }
  } while (loop && g_generation.load() == generation);
  // Draining waits until the buffered rest is heard; a replaced sound drops it so that it stops at
  // once.
  if (g_generation.load() == generation)
    snd_pcm_drain(h);
  else
    snd_pcm_drop(h);
  snd_pcm_close(h);
  return true;
}

}  // namespace

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound) {
  // Raised before any check, so a null name, a purge or a sound that fails to load also silences
  // the current one.
  unsigned generation = ++g_generation;  // stops whatever plays
  if (!pszSound || (fdwSound & SND_PURGE)) return TRUE;
  std::vector<uint8_t> bytes;
  // Shared ownership keeps the samples alive for the detached thread after this call returns.
  auto pcm = std::make_shared<Pcm>();
  if (!ReadSound(pszSound, hmod, fdwSound, bytes) || !ParseWave(bytes.data(), bytes.size(), *pcm)) {
    Log("sound not found or not a PCM wave");
    return FALSE;
  }
  // Looping needs SND_ASYNC, as a synchronous loop would hold the caller.
  bool loop = (fdwSound & SND_LOOP) && (fdwSound & SND_ASYNC);
  if (fdwSound & SND_ASYNC) {
    std::thread([pcm, generation, loop] { Play(*pcm, generation, loop); }).detach();
    // TRUE means that the wave was read and parsed; a device failure in the thread is only logged.
    return TRUE;
  }
  return Play(*pcm, generation, false);
}
