// CDatavaultSingleTone: holds the one database engine object. The engine
// derives from CDatavaultSingleTone<Engine>, so constructing it registers it
// and destroying it clears the holder; every library reaches it through
// GetSingleTone().
#pragma once

template <class T>
class CDatavaultSingleTone {
 public:
  CDatavaultSingleTone() { ms_pInstance = this; }
  ~CDatavaultSingleTone() {
    if (ms_pInstance == this) ms_pInstance = nullptr;
  }
  CDatavaultSingleTone(const CDatavaultSingleTone&) = delete;
  CDatavaultSingleTone& operator=(const CDatavaultSingleTone&) = delete;

  // Null before the object is constructed and after it is destroyed.
  static T* GetSingleTone() { return static_cast<T*>(ms_pInstance); }

 private:
  // The base is kept, not T*: during the base's construction the object is
  // not yet a T. One copy per T in the process (a unique symbol).
  static inline CDatavaultSingleTone* ms_pInstance = nullptr;
};
