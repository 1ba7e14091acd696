// CList: a doubly linked list walked by POSITION. A position is the address of
// its node, so it stays valid while other nodes are added or removed.
// A node is linked in whole: its link and the count are published with
// release order and read with acquire order, so one thread may walk a list
// forward while another (holding the list's writer lock) appends to it.
#pragma once

#include "CObject.h"

#include <type_traits>
#include <utility>

// Element equality used by Find and the map look-ups; specialise for types
// without operator==.
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return __atomic_load_n(&m_nCount, __ATOMIC_ACQUIRE); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return GetCount() == 0; }

  TYPE& GetHead() { return Checked(m_pHead)->data; }
  const TYPE& GetHead() const { return Checked(m_pHead)->data; }
  TYPE& GetTail() { return Checked(Tail())->data; }
  const TYPE& GetTail() const { return Checked(Tail())->data; }

  TYPE RemoveHead() {
    CNode* n = Checked(m_pHead);
    TYPE value(std::move(n->data));
    FreeNode(n);
    return value;
  }
  TYPE RemoveTail() {
    CNode* n = Checked(m_pTail);
    TYPE value(std::move(n->data));
    FreeNode(n);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) { return Pos(LinkBefore(m_pHead, NewNode(newElement))); }
  POSITION AddTail(ARG_TYPE newElement) { return Pos(LinkAfter(m_pTail, NewNode(newElement))); }
  // An element made for the list moves into its node instead of being copied
  // (for lists whose argument type is a reference, as CList<T, T&>).
  POSITION AddTail(TYPE&& newElement)
    requires std::is_reference_v<ARG_TYPE>
  {
    return Pos(LinkAfter(m_pTail, new CNode{nullptr, nullptr, TYPE(std::move(newElement))}));
  }

  // Adds copies of the other list's elements (in their order); adding a list to
  // itself doubles it.
  void AddHead(CList* pNewList) {
    if (!pNewList) return;
    INT_PTR n = pNewList->m_nCount;
    CNode* node = pNewList->m_pTail;
    for (INT_PTR i = 0; i < n; ++i, node = node->pPrev) AddHead(node->data);
  }
  void AddTail(CList* pNewList) {
    if (!pNewList) return;
    INT_PTR n = pNewList->m_nCount;
    CNode* node = pNewList->m_pHead;
    for (INT_PTR i = 0; i < n; ++i, node = node->pNext) AddTail(node->data);
  }

  void RemoveAll() {
    CNode* n = m_pHead;
    while (n) {
      CNode* next = n->pNext;
      delete n;
      n = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return Pos(__atomic_load_n(&m_pHead, __ATOMIC_ACQUIRE)); }
  POSITION GetTailPosition() const { return Pos(Tail()); }

  TYPE& GetNext(POSITION& rPosition) {
    CNode* n = Checked(Node(rPosition));
    rPosition = Pos(__atomic_load_n(&n->pNext, __ATOMIC_ACQUIRE));
    return n->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* n = Checked(Node(rPosition));
    rPosition = Pos(__atomic_load_n(&n->pNext, __ATOMIC_ACQUIRE));
    return n->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* n = Checked(Node(rPosition));
    rPosition = Pos(n->pPrev);
    return n->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* n = Checked(Node(rPosition));
    rPosition = Pos(n->pPrev);
    return n->data;
  }

  TYPE& GetAt(POSITION position) { return Checked(Node(position))->data; }
  const TYPE& GetAt(POSITION position) const { return Checked(Node(position))->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { Checked(Node(pos))->data = newElement; }
  void RemoveAt(POSITION position) { FreeNode(Checked(Node(position))); }

  // A null position inserts at the head (before) or the tail (after).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (!position) return AddHead(newElement);
    return Pos(LinkBefore(Node(position), NewNode(newElement)));
  }
  POSITION InsertBefore(POSITION position, TYPE&& newElement)
    requires std::is_reference_v<ARG_TYPE>
  {
    if (!position) return AddHead(newElement);
    return Pos(LinkBefore(Node(position), new CNode{nullptr, nullptr, TYPE(std::move(newElement))}));
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (!position) return AddTail(newElement);
    return Pos(LinkAfter(Node(position), NewNode(newElement)));
  }

  // The first element equal to the value after startAfter (from the head when null).
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    CNode* n = startAfter ? Node(startAfter)->pNext : m_pHead;
    for (; n; n = n->pNext)
      if (CompareElements<TYPE>(&n->data, &searchValue)) return Pos(n);
    return nullptr;
  }
  POSITION FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* n = m_pHead;
    while (nIndex--) n = n->pNext;
    return Pos(n);
  }

 private:
  static POSITION Pos(CNode* n) { return reinterpret_cast<POSITION>(n); }
  static CNode* Node(POSITION p) { return reinterpret_cast<CNode*>(p); }
  // Reading an empty list or a null position is refused as the framework does.
  static CNode* Checked(CNode* n) {
    if (!n) AfxThrowInvalidArgException();
    return n;
  }
  static CNode* NewNode(ARG_TYPE value) { return new CNode{nullptr, nullptr, TYPE(value)}; }

  CNode* Tail() const { return __atomic_load_n(&m_pTail, __ATOMIC_ACQUIRE); }
  CNode* LinkBefore(CNode* at, CNode* n) {
    n->pNext = at;
    n->pPrev = at ? at->pPrev : m_pTail;
    if (at) at->pPrev = n; else __atomic_store_n(&m_pTail, n, __ATOMIC_RELEASE);
    Publish(n->pPrev ? &n->pPrev->pNext : &m_pHead, n);
    return n;
  }
  CNode* LinkAfter(CNode* at, CNode* n) {
    n->pPrev = at;
    n->pNext = at ? at->pNext : m_pHead;
    if (n->pNext) n->pNext->pPrev = n; else __atomic_store_n(&m_pTail, n, __ATOMIC_RELEASE);
    Publish(at ? &at->pNext : &m_pHead, n);
    return n;
  }
  // The forward link that makes the finished node visible to a walker, then the count.
  void Publish(CNode** link, CNode* n) {
    __atomic_store_n(link, n, __ATOMIC_RELEASE);
    __atomic_store_n(&m_nCount, m_nCount + 1, __ATOMIC_RELEASE);
  }
  void FreeNode(CNode* n) {
    if (n->pPrev) n->pPrev->pNext = n->pNext; else m_pHead = n->pNext;
    if (n->pNext) n->pNext->pPrev = n->pPrev; else m_pTail = n->pPrev;
    __atomic_store_n(&m_nCount, m_nCount - 1, __ATOMIC_RELEASE);
    delete n;
  }

  CNode* m_pHead = nullptr;
  CNode* m_pTail = nullptr;
  INT_PTR m_nCount = 0;
};
