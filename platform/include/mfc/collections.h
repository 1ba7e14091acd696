// The collection classes: the CList, CArray and CMap templates, the named
// collections built on them, and the typed pointer wrappers.
#pragma once

#include "CArray.h"
#include "CList.h"
#include "CMap.h"
#include "CString.h"

// Hashing the characters rather than the object gives two separate strings with the same text the
// same hash, which a map lookup depends on. The specialisation has to be declared before anything
// instantiates the general template for this type, and it is inline because several source files
// can include this header.
template <>
inline UINT HashKey<const CStringW&>(const CStringW& key) { return tav::HashChars(key.GetString()); }
// A by-value key is a different template argument from a const reference, so it needs its own
// specialisation. The two must keep hashing alike.
template <>
inline UINT HashKey<CStringW>(CStringW key) { return tav::HashChars(key.GetString()); }
template <>
inline UINT HashKey<const CStringA&>(const CStringA& key) { return tav::HashChars(key.GetString()); }
template <>
inline UINT HashKey<CStringA>(CStringA key) { return tav::HashChars(key.GetString()); }

// ---- named lists, arrays and maps ----
// Real classes rather than typedefs, so that headers can forward-declare them.

class TAVAPI CPtrList : public CList<void*, void*> {
  // DECLARE_DYNAMIC declares MFC run-time class information and needs a matching IMPLEMENT_DYNAMIC
  // in one source file. The elements are plain void pointers, so removing one runs no destructor
  // on what it points to.
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class TAVAPI CObList : public CList<CObject*, CObject*> {
  DECLARE_DYNAMIC(CObList)
 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// Element and argument type are the same here, so elements are passed by value. That suits the
// small types below; CString gets a class of its own with a const reference argument.
#define TAV_NAMED_ARRAY(name, type)              \
  class TAVAPI name : public CArray<type, type> { \
    DECLARE_DYNAMIC(name)                         \
   public:                                        \
    name() = default;                             \
  };
TAV_NAMED_ARRAY(CPtrArray, void*)
TAV_NAMED_ARRAY(CObArray, CObject*)
TAV_NAMED_ARRAY(CDWordArray, DWORD)
TAV_NAMED_ARRAY(CUIntArray, UINT)
TAV_NAMED_ARRAY(CByteArray, BYTE)
TAV_NAMED_ARRAY(CWordArray, WORD)
#undef TAV_NAMED_ARRAY

#define TAV_NAMED_MAP(name, key, arg_key, value, arg_value)        \
  class TAVAPI name : public CMap<key, arg_key, value, arg_value> { \
    DECLARE_DYNAMIC(name)                                           \
   public:                                                          \
    explicit name(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}    \
  };
TAV_NAMED_MAP(CMapPtrToPtr, void*, void*, void*, void*)
TAV_NAMED_MAP(CMapPtrToWord, void*, void*, WORD, WORD)
TAV_NAMED_MAP(CMapWordToPtr, WORD, WORD, void*, void*)
TAV_NAMED_MAP(CMapWordToOb, WORD, WORD, CObject*, CObject*)
TAV_NAMED_MAP(CMapStringToPtr, CString, LPCTSTR, void*, void*)
TAV_NAMED_MAP(CMapStringToOb, CString, LPCTSTR, CObject*, CObject*)
TAV_NAMED_MAP(CMapStringToString, CString, LPCTSTR, CString, LPCTSTR)

// Lists and arrays of strings take LPCTSTR as well as CString.
class TAVAPI CStringList : public CList<CString, const CString&> {
  // The const reference argument avoids a copy on each call; an LPCTSTR argument reaches it
  // through a temporary CString.
  DECLARE_DYNAMIC(CStringList)
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class TAVAPI CStringArray : public CArray<CString, const CString&> {
  DECLARE_DYNAMIC(CStringArray)
 public:
  CStringArray() = default;
};

// ---- typed pointer wrappers ----
// BASE_CLASS is one of the pointer collections above; TYPE a pointer type.

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
  using BaseElement = std::remove_reference_t<decltype(std::declval<BASE_CLASS&>().GetHead())>;

 public:
  explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  // The cast views the stored base pointer itself as a TYPE, so assigning through the result
  // changes the list element. It adjusts no address, so TYPE must have the same representation as
  // the base pointer, and a CObject-derived TYPE must have its CObject part at offset zero.
  TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
  // On a const list the pointer is returned by value. The cast is not checked at run time, so each
  // element must really point to a TYPE object.
  TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
  TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
  TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
  TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
  TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
  TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }

  // This name hides the base overloads, so adding a pointer of an unrelated type through the typed
  // list does not compile.
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  // The cast names the list overload explicitly, which matters because a void* element parameter
  // would also accept a list pointer.
  void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(static_cast<BASE_CLASS*>(pNewList)); }
  void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(static_cast<BASE_CLASS*>(pNewList)); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
  POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const {
    // BaseElement is the element type deduced from the base GetHead with its reference removed,
    // for example void* for CPtrList.
    return BASE_CLASS::Find(static_cast<BaseElement>(searchValue), startAfter);
  }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
  TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
    BASE_CLASS::InsertAt(nIndex, newElement, nCount);
  }
  void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
  // On a non-const array the result is a reference into the array, so a[i] = p stores p; the const
  // form below returns a copy.
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
  using BaseKey = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<BASE_CLASS&>().PLookup(
      std::declval<KEY>())->key)>>;
  using BaseValue = decltype(std::declval<BASE_CLASS&>().PLookup(std::declval<KEY>())->value);

 public:
  explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  // The base class writes a value of its own type, so the lookup goes through a local and is
  // converted afterwards. When the key is missing, rValue keeps its old content.
  BOOL Lookup(KEY key, VALUE& rValue) const {
    BaseValue v{};
    if (!BASE_CLASS::Lookup(key, v)) return FALSE;
    rValue = static_cast<VALUE>(v);
    return TRUE;
  }
  // Like the references in CTypedPtrList, this aliases the stored slot, so VALUE must have the
  // same size and representation as the base value.
  VALUE& operator[](KEY key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
  void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    // BaseKey has const and reference stripped, so this local can be default-constructed and then
    // written by the base call.
    BaseKey k{};
    BaseValue v{};
    BASE_CLASS::GetNextAssoc(rPosition, k, v);
    rKey = KeyFrom(k);
    rValue = static_cast<VALUE>(v);
  }

 private:
  template <class K>
  static KEY KeyFrom(const K& k) {
    // A void* key becomes a typed pointer through static_cast, while a WORD or CString key is
    // converted by constructing KEY from it. The choice is made at compile time for each
    // instantiation.
    if constexpr (std::is_pointer_v<KEY> && std::is_pointer_v<K>)
      return static_cast<KEY>(k);
    else
      return KEY(k);
  }
};
