// CMap: a hash map with a fixed bucket count (17 unless InitHashTable says
// otherwise), walked with GetStartPosition and GetNextAssoc.
#pragma once

#include "CList.h"

#include <type_traits>

// Hash of a key. Integers, enumerations and pointers hash their value; the
// string overloads (LPCTSTR, LPCSTR and CString) hash their characters.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  // References and const are stripped first, so a const int& key passes. Other types, such as a
  // struct, stop the build here instead of reaching the integer cast below.
  static_assert(std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>,
                "HashKey needs a specialisation for this key type");
  uint64_t v;
  if constexpr (std::is_pointer_v<K>)
    v = (uint64_t)(uintptr_t)key;
  else
    v = (uint64_t)key;
  // The return keeps the low 32 bits and the bucket is a remainder, so the high bits are folded
  // down first. Otherwise keys differing only in their upper half would collide.
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  return (UINT)v;
}

namespace tav {
template <class C>
inline UINT HashChars(const C* s) {
  // Each step is h * 33 plus the character: "ab" gives 97, then 97 * 33 + 98 = 3299. A null
  // pointer and an empty string both give 0.
  UINT h = 0;
  if (s)
    while (*s) h = (h << 5) + h + (UINT)(std::make_unsigned_t<C>)*s++;
  return h;
}
}  // namespace tav

// Without these specialisations the general template would hash the address, and equal texts in
// two buffers would get different hashes.
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return tav::HashChars(key); }
template <>
inline UINT HashKey<LPWSTR>(LPWSTR key) { return tav::HashChars(key); }
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) { return tav::HashChars(key); }
template <>
inline UINT HashKey<LPSTR>(LPSTR key) { return tav::HashChars(key); }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  struct CPair {
    // Const because a changed key would no longer match the stored hash and bucket.
    const KEY key;
    VALUE value;
  };

 private:
  // A node of a bucket's chain. It keeps the full hash, so rehashing never calls HashKey again and
  // most unequal keys are rejected without CompareElements.
  struct CAssoc {
    CAssoc* pNext;
    UINT nHashValue;
    CPair pair;
  };

 public:
  explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT bucket, hash;
    CAssoc* a = Find(key, bucket, hash);
    if (!a) return FALSE;
    rValue = a->pair.value;
    return TRUE;
  }
  CPair* PLookup(ARG_KEY key) {
    UINT bucket, hash;
    CAssoc* a = Find(key, bucket, hash);
    return a ? &a->pair : nullptr;
  }

  // A missing key is inserted with a value-initialised VALUE, so even reading through this
  // operator can grow the map. Use Lookup or PLookup to test for a key.
  VALUE& operator[](ARG_KEY key) {
    UINT bucket, hash;
    CAssoc* a = Find(key, bucket, hash);
    if (a) return a->pair.value;
    if (!m_pHashTable) {
      AllocTable(m_nHashTableSize);
      bucket = hash % m_nHashTableSize;
    }
    a = new CAssoc{m_pHashTable[bucket], hash, CPair{KEY(key), VALUE()}};
    m_pHashTable[bucket] = a;
    ++m_nCount;
    return a->pair.value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key) {
    if (!m_pHashTable) return FALSE;
    UINT hash = HashKey<ARG_KEY>(key);
    // Points at whichever pointer leads to the current node, the bucket slot or the previous
    // node's pNext, so the first node of a chain is unlinked like any other.
    CAssoc** link = &m_pHashTable[hash % m_nHashTableSize];
    for (CAssoc* a = *link; a; link = &a->pNext, a = a->pNext) {
      if (a->nHashValue == hash && CompareElements(&a->pair.key, &key)) {
        *link = a->pNext;
        delete a;
        --m_nCount;
        return TRUE;
      }
    }
    return FALSE;
  }

  void RemoveAll() {
    if (m_pHashTable) {
      for (UINT i = 0; i < m_nHashTableSize; ++i) {
        CAssoc* a = m_pHashTable[i];
        while (a) {
          CAssoc* next = a->pNext;
          delete a;
          a = next;
        }
      }
      delete[] m_pHashTable;
      m_pHashTable = nullptr;
    }
    // The bucket count survives, so the next insertion allocates a table of the same size.
    m_nCount = 0;
  }

  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    CAssoc* a = reinterpret_cast<CAssoc*>(rNextPosition);
    if (!a || !m_pHashTable) AfxThrowInvalidArgException();
    // The start marker is not a node address and must be replaced before anything is read through
    // it.
    if (rNextPosition == BEFORE_START_POSITION) a = FirstFrom(0);
    rKey = a->pair.key;
    rValue = a->pair.value;
    // At the end of a chain the walk moves to the next filled bucket: hash 40 with 17 buckets is
    // in bucket 6, so the search resumes at 7. Null ends the walk.
    CAssoc* next = a->pNext ? a->pNext : FirstFrom(a->nHashValue % m_nHashTableSize + 1);
    rNextPosition = reinterpret_cast<POSITION>(next);
  }

  // Sets the bucket count. The framework wants this before the first element;
  // here a filled map is rehashed instead of being broken.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    if (hashSize == 0) hashSize = 17;
    if (!m_pHashTable) {
      m_nHashTableSize = hashSize;
      if (bAllocNow) AllocTable(hashSize);
      return;
    }
    CAssoc** old = m_pHashTable;
    UINT oldSize = m_nHashTableSize;
    m_pHashTable = nullptr;
    AllocTable(hashSize);
    m_nHashTableSize = hashSize;
    for (UINT i = 0; i < oldSize; ++i) {
      CAssoc* a = old[i];
      while (a) {
        // Saved first, because relinking overwrites pNext. Nodes are moved, not copied, so
        // pointers from PLookup stay valid.
        CAssoc* next = a->pNext;
        UINT b = a->nHashValue % hashSize;
        a->pNext = m_pHashTable[b];
        m_pHashTable[b] = a;
        a = next;
      }
    }
    delete[] old;
  }

 private:
  void AllocTable(UINT size) {
    // The parentheses zero the slots; a null slot is an empty chain.
    m_pHashTable = new CAssoc*[size]();
    m_nHashTableSize = size;
  }
  // Sets bucket and hash even on a miss or without a table, since operator[] uses them to insert.
  CAssoc* Find(ARG_KEY key, UINT& bucket, UINT& hash) const {
    hash = HashKey<ARG_KEY>(key);
    bucket = hash % m_nHashTableSize;
    if (!m_pHashTable) return nullptr;
    for (CAssoc* a = m_pHashTable[bucket]; a; a = a->pNext)
      if (a->nHashValue == hash && CompareElements(&a->pair.key, &key)) return a;
    return nullptr;
  }
  CAssoc* FirstFrom(UINT bucket) const {
    for (UINT i = bucket; i < m_nHashTableSize; ++i)
      if (m_pHashTable[i]) return m_pHashTable[i];
    return nullptr;
  }

  CAssoc** m_pHashTable = nullptr;
  // Must not be 0, as Find divides by it even before a table exists.
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
};
