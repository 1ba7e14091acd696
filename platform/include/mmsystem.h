// Multimedia: PlaySound of WAVE sounds from a resource pack, a file or memory.
#pragma once
#include "windows.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L
#define SND_PURGE 0x0040

// Plays a PCM WAVE sound: with SND_RESOURCE the resource of type "WAVE" in
// hmod (null: the resource chain), with SND_FILENAME a file, with SND_MEMORY
// the bytes at pszSound. SND_ASYNC returns at once; a new sound, or a null
// pszSound, stops the one playing. FALSE when the sound cannot be found or
// read, or when there is no sound device (logged, nothing is heard).
TAVAPI BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);
inline BOOL PlaySound(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound) { return PlaySoundW(pszSound, hmod, fdwSound); }
