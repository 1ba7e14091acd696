// CArray: a growable array. New elements start zero-filled and then
// default-constructed, as the framework's do; an index out of range throws
// CInvalidArgException instead of touching memory it does not own.
#pragma once

#include "CObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  ~CArray() override {
    DestroyRange(0, m_nSize);
    ::operator delete(static_cast<void*>(m_pData));
  }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  // nGrowBy -1 keeps the current step; 0 lets the array choose.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    if (nNewSize < 0) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
      DestroyRange(0, m_nSize);
      ::operator delete(static_cast<void*>(m_pData));
      m_pData = nullptr;
      m_nSize = m_nMaxSize = 0;
      return;
    }
    if (nNewSize <= m_nMaxSize) {
      if (nNewSize > m_nSize) ConstructRange(m_nSize, nNewSize);
      else DestroyRange(nNewSize, m_nSize);
      m_nSize = nNewSize;
      return;
    }
    INT_PTR grow = m_nGrowBy;
    if (grow == 0) grow = std::min<INT_PTR>(1024, std::max<INT_PTR>(4, m_nSize / 8));
    INT_PTR newMax = m_nMaxSize + grow;
    if (newMax < nNewSize) newMax = nNewSize;
    Reallocate(newMax);
    ConstructRange(m_nSize, nNewSize);
    m_nSize = nNewSize;
  }

  void FreeExtra() {
    if (m_nSize != m_nMaxSize) Reallocate(m_nSize);
  }
  void RemoveAll() { SetSize(0, -1); }

  TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
      TYPE copy(newElement);  // the element may live in this array
      SetSize(nIndex + 1, -1);
      m_pData[nIndex] = std::move(copy);
    } else {
      m_pData[nIndex] = newElement;
    }
  }
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR index = m_nSize;
    SetAtGrow(index, newElement);
    return index;
  }
  INT_PTR Append(const CArray& src) {
    INT_PTR old = m_nSize;
    INT_PTR n = src.m_nSize;
    if (&src == this) {
      SetSize(old + n);
      for (INT_PTR i = 0; i < n; ++i) m_pData[old + i] = m_pData[i];
    } else {
      SetSize(old + n);
      for (INT_PTR i = 0; i < n; ++i) m_pData[old + i] = src.m_pData[i];
    }
    return old;
  }
  void Copy(const CArray& src) {
    if (&src == this) return;
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i] = src.m_pData[i];
  }

  // Inserts nCount copies at nIndex; an index past the end grows the array first.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount <= 0) {
      if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
      return;
    }
    TYPE copy(newElement);
    OpenGap(nIndex, nCount);
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = copy;
  }
  void InsertAt(INT_PTR nStartIndex, CArray* pNewArray) {
    if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException();
    if (pNewArray->m_nSize == 0) return;
    if (pNewArray == this) {
      CArray tmp;
      tmp.Copy(*this);
      InsertAt(nStartIndex, &tmp);
      return;
    }
    INT_PTR n = pNewArray->m_nSize;
    OpenGap(nStartIndex, n);
    for (INT_PTR i = 0; i < n; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
  }

  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > m_nSize) AfxThrowInvalidArgException();
    if (nCount == 0) return;
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    DestroyRange(m_nSize - nCount, m_nSize);
    m_nSize -= nCount;
  }

 private:
  INT_PTR Checked(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return nIndex;
  }
  void ConstructRange(INT_PTR from, INT_PTR to) {
    for (INT_PTR i = from; i < to; ++i) {
      std::memset(static_cast<void*>(m_pData + i), 0, sizeof(TYPE));
      ::new (static_cast<void*>(m_pData + i)) TYPE;
    }
  }
  void DestroyRange(INT_PTR from, INT_PTR to) {
    for (INT_PTR i = from; i < to; ++i) m_pData[i].~TYPE();
  }
  void Reallocate(INT_PTR newMax) {
    TYPE* p = newMax ? static_cast<TYPE*>(::operator new(sizeof(TYPE) * newMax)) : nullptr;
    for (INT_PTR i = 0; i < m_nSize; ++i) {
      ::new (static_cast<void*>(p + i)) TYPE(std::move(m_pData[i]));
      m_pData[i].~TYPE();
    }
    ::operator delete(static_cast<void*>(m_pData));
    m_pData = p;
    m_nMaxSize = newMax;
  }
  // Makes room for n elements at index, shifting the tail up.
  void OpenGap(INT_PTR index, INT_PTR n) {
    if (index >= m_nSize) {
      SetSize(index + n, -1);
      return;
    }
    INT_PTR old = m_nSize;
    SetSize(old + n, -1);
    std::move_backward(m_pData + index, m_pData + old, m_pData + old + n);
  }

  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};
