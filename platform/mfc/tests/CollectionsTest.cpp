/*
 * Exercises the MFC collection classes through GoogleTest: linked lists, arrays, hash maps, their
 * typed pointer wrappers and the string variants. Each test builds its own containers, changes
 * them step by step and compares the contents after the steps, so later expectations depend on the
 * earlier calls in that test. The Items helpers flatten a list or array into a std::vector so a
 * whole sequence can be compared at once. Tracked supplies an element with heap-owned text and a
 * shared live-instance count, which the lifetime tests reset before they use it.
 */
#include <afx.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// GetNext returns the element at p and moves p on by reference, so the loop header needs no step
// of its own and ends when p becomes null. An empty list starts at null and gives an empty vector.
template <class L>
std::vector<int> Items(const L& list) {
  std::vector<int> out;
  for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
  return out;
}

// The unnamed int only selects this overload: both templates take one container, so array callers
// pass a dummy 0 to tell them apart.
template <class A>
std::vector<int> Items(const A& a, int) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

using V = std::vector<int>;

// A non-trivial element: counts live instances so leaks and double
// destruction show.
struct Tracked {
  // Shared by all instances, so a test that checks it must first set it to 0 and let its own
  // objects die before the last check.
  static int live;
  std::unique_ptr<std::string> text;
  Tracked() : text(std::make_unique<std::string>()) { ++live; }
  Tracked(const char* s) : text(std::make_unique<std::string>(s)) { ++live; }
  // Copies the string itself, not the pointer, so copies never share text. The source must still
  // hold text; copying a moved-from object would dereference null.
  Tracked(const Tracked& o) : text(std::make_unique<std::string>(*o.text)) { ++live; }
  // The source loses its text but still counts as live until its destructor runs, so a move raises
  // the count by one just as a copy does.
  Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { ++live; }
  // Assignment neither creates nor ends an object, so the count stays put. The new string is built
  // before the old one is released, which keeps self-assignment working.
  Tracked& operator=(const Tracked& o) {
    text = std::make_unique<std::string>(*o.text);
    return *this;
  }
  Tracked& operator=(Tracked&& o) noexcept {
    text = std::move(o.text);
    return *this;
  }
  ~Tracked() { --live; }
  // Compares the text, so both sides must still own theirs.
  bool operator==(const Tracked& o) const { return *text == *o.text; }
};
int Tracked::live = 0;

}  // namespace

// ---- CList ----

TEST(CList, AddRemoveAndWalkBothWays) {
  CList<int, int> l;
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(l.GetHeadPosition(), nullptr);
  l.AddTail(2);
  l.AddTail(3);
  l.AddHead(1);
  EXPECT_EQ(Items(l), (V{1, 2, 3}));
  EXPECT_EQ(l.GetCount(), 3);
  EXPECT_EQ(l.GetSize(), 3);
  EXPECT_EQ(l.GetHead(), 1);
  EXPECT_EQ(l.GetTail(), 3);

  V back;
  for (POSITION p = l.GetTailPosition(); p;) back.push_back(l.GetPrev(p));
  EXPECT_EQ(back, (V{3, 2, 1}));

  EXPECT_EQ(l.RemoveHead(), 1);
  EXPECT_EQ(l.RemoveTail(), 3);
  EXPECT_EQ(Items(l), (V{2}));
  EXPECT_EQ(l.RemoveTail(), 2);
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(l.GetTailPosition(), nullptr);
}

TEST(CList, InsertFindAndRemoveAtKeepOtherPositions) {
  CList<int, int> l;
  POSITION p1 = l.AddTail(1);
  POSITION p3 = l.AddTail(3);
  // The positions are kept for use after later inserts and removals, which must not disturb the
  // nodes they refer to.
  POSITION p2 = l.InsertBefore(p3, 2);
  POSITION p4 = l.InsertAfter(p3, 4);
  l.InsertBefore(nullptr, 0);  // null: head
  l.InsertAfter(nullptr, 5);   // null: tail
  EXPECT_EQ(Items(l), (V{0, 1, 2, 3, 4, 5}));

  l.RemoveAt(p2);
  l.AddHead(-1);
  EXPECT_EQ(l.GetAt(p1), 1);
  EXPECT_EQ(l.GetAt(p3), 3);
  EXPECT_EQ(l.GetAt(p4), 4);
  // GetNext overwrites its argument, so a copy is walked and p1 stays usable. With p2 gone, the
  // successor of p1 is p3.
  POSITION walk = p1;
  l.GetNext(walk);
  EXPECT_EQ(walk, p3);

  l.SetAt(p3, 30);
  EXPECT_EQ(Items(l), (V{-1, 0, 1, 30, 4, 5}));
  EXPECT_EQ(l.Find(30), p3);
  EXPECT_EQ(l.Find(77), nullptr);
  // The list is -1, 0, 1, 30, 4, 5, so index 3 is the node at p3, and index 6, equal to the count,
  // is already out of range and gives null.
  EXPECT_EQ(l.FindIndex(3), p3);
  EXPECT_EQ(l.FindIndex(6), nullptr);
  EXPECT_EQ(l.FindIndex(-1), nullptr);

  // Removing the element being visited while walking, as callers do.
  for (POSITION p = l.GetHeadPosition(); p;) {
    // The position is saved before GetNext moves p to the next node, so removing cur cannot break
    // the walk. This drops 0, 30 and 4; -1 stays because -1 % 2 is -1, not 0.
    POSITION cur = p;
    if (l.GetNext(p) % 2 == 0) l.RemoveAt(cur);
  }
  EXPECT_EQ(Items(l), (V{-1, 1, 5}));
}

TEST(CList, FindStartsAfterAPosition) {
  CList<int, int> l;
  POSITION a = l.AddTail(7);
  l.AddTail(8);
  POSITION b = l.AddTail(7);
  EXPECT_EQ(l.Find(7), a);
  // The search begins after the given position, so passing a skips the 7 stored there and finds
  // the second one.
  EXPECT_EQ(l.Find(7, a), b);
  EXPECT_EQ(l.Find(7, b), nullptr);
}

TEST(CList, AddListsIncludingItself) {
  CList<int, int> a, b;
  a.AddTail(1);
  a.AddTail(2);
  b.AddTail(8);
  b.AddTail(9);
  a.AddTail(&b);
  // The added list goes in front as a block and keeps its own order: 8, 9 and not 9, 8.
  a.AddHead(&b);
  EXPECT_EQ(Items(a), (V{8, 9, 1, 2, 8, 9}));
  // Adding a list to itself must stop at the elements it had at the start, or the walk would keep
  // meeting its own new nodes. The size goes from 2 to 4, then to 8 below.
  b.AddTail(&b);
  EXPECT_EQ(Items(b), (V{8, 9, 8, 9}));
  b.AddHead(&b);
  EXPECT_EQ(Items(b), (V{8, 9, 8, 9, 8, 9, 8, 9}));
}

TEST(CList, ElementsAreOwnedAndReleased) {
  Tracked::live = 0;
  {
    CList<Tracked> l;  // ARG_TYPE defaults to const TYPE&
    l.AddTail(Tracked("a"));
    l.AddTail(Tracked("b"));
    l.AddHead(Tracked("z"));
    // The temporaries passed in are destroyed at the end of their statements, leaving just the
    // three stored elements.
    EXPECT_EQ(Tracked::live, 3);
    EXPECT_NE(l.Find(Tracked("b")), nullptr);
    // head is an independent object that outlives its node. It is declared inside the inner scope
    // so that it too is gone before the final count.
    Tracked head = l.RemoveHead();
    EXPECT_EQ(*head.text, "z");
    l.RemoveAt(l.GetHeadPosition());
    EXPECT_EQ(*l.GetHead().text, "b");
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CList, EmptyListAccessThrows) {
  CList<int, int> l;
  EXPECT_THROW(l.GetHead(), CInvalidArgException*);
  try {
    l.RemoveTail();
  } catch (CException* e) {
    e->Delete();
  }
}

// ---- CArray ----

TEST(CArray, SetSizeZeroFillsAndGrows) {
  CArray<int, int> a;
  a.SetSize(3);
  EXPECT_EQ(Items(a, 0), (V{0, 0, 0}));
  a[1] = 5;
  // The second argument is the growth step, not a fill value; the elements already present are
  // kept.
  a.SetSize(5, 2);
  EXPECT_EQ(Items(a, 0), (V{0, 5, 0, 0, 0}));
  a.SetSize(2);
  EXPECT_EQ(Items(a, 0), (V{0, 5}));
  EXPECT_EQ(a.GetUpperBound(), 1);
  a.SetSize(4);  // shrunk then grown again: fresh slots are zero, not stale
  EXPECT_EQ(Items(a, 0), (V{0, 5, 0, 0}));
  a.FreeExtra();
  EXPECT_EQ(a.GetCount(), 4);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArray, AddInsertRemove) {
  CArray<int, int> a;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Add(i), i);
  // Arguments are index, value and repeat count, so two nines land at indices 2 and 3.
  a.InsertAt(2, 9, 2);
  EXPECT_EQ(Items(a, 0), (V{0, 1, 9, 9, 2, 3, 4}));
  a.InsertAt(0, -1);
  a.InsertAt(a.GetSize(), 10);
  EXPECT_EQ(Items(a, 0), (V{-1, 0, 1, 9, 9, 2, 3, 4, 10}));
  // The size is 9 here, so indices 9 and 10 form the gap and the new size is 12.
  a.InsertAt(11, 7);  // past the end: the gap is zero-filled
  EXPECT_EQ(Items(a, 0), (V{-1, 0, 1, 9, 9, 2, 3, 4, 10, 0, 0, 7}));
  a.RemoveAt(3, 2);
  a.RemoveAt(0);
  EXPECT_EQ(Items(a, 0), (V{0, 1, 2, 3, 4, 10, 0, 0, 7}));
  // Nine elements are left, so growing to index 10 also creates index 9, which must read as 0.
  a.SetAtGrow(10, 11);
  EXPECT_EQ(a.GetSize(), 11);
  EXPECT_EQ(a.GetAt(9), 0);
  EXPECT_EQ(a.ElementAt(10), 11);
  a.SetAt(0, 100);
  EXPECT_EQ(a.GetData()[0], 100);
}

TEST(CArray, ArraysInsertAppendCopyIncludingItself) {
  CArray<int, int> a, b;
  a.Add(1);
  a.Add(2);
  b.Add(7);
  b.Add(8);
  a.InsertAt(1, &b);
  EXPECT_EQ(Items(a, 0), (V{1, 7, 8, 2}));
  // Append returns the index of the first appended element, which equals the old size of 4.
  EXPECT_EQ(a.Append(b), 4);
  EXPECT_EQ(Items(a, 0), (V{1, 7, 8, 2, 7, 8}));
  b.Append(b);
  EXPECT_EQ(Items(b, 0), (V{7, 8, 7, 8}));
  // The source is also the array being shifted. Its original 7, 8, 7, 8 must go in whole between
  // the first 7 and the remaining 8, 7, 8.
  b.InsertAt(1, &b);
  EXPECT_EQ(Items(b, 0), (V{7, 7, 8, 7, 8, 8, 7, 8}));
  a.Copy(b);
  EXPECT_EQ(Items(a, 0), Items(b, 0));
  a.Copy(a);
  EXPECT_EQ(a.GetSize(), 8);
}

TEST(CArray, AddingAnOwnElementSurvivesReallocation) {
  CArray<Tracked> a;
  a.Add(Tracked("first"));
  // a[0] refers into the array's own storage. When an add reallocates, the value must be taken
  // before the old buffer is given up, or the new element would be built from dead memory.
  for (int i = 0; i < 40; ++i) a.Add(a[0]);
  // The argument is the last element, which the insertion itself shifts by three places. The total
  // is 1 + 40 + 3 = 44.
  a.InsertAt(0, a[a.GetUpperBound()], 3);
  EXPECT_EQ(a.GetSize(), 44);
  for (INT_PTR i = 0; i < a.GetSize(); ++i) EXPECT_EQ(*a[i].text, "first");
}

TEST(CArray, NonTrivialElementsAreConstructedAndDestroyedOnce) {
  Tracked::live = 0;
  {
    CArray<Tracked, const Tracked&> a;
    // Growing by one slot at a time leaves little spare room, so later inserts are likely to
    // reallocate.
    a.SetSize(3, 1);
    EXPECT_EQ(Tracked::live, 3);
    a[0] = Tracked("x");
    a.InsertAt(1, Tracked("y"), 2);
    a.RemoveAt(0);
    EXPECT_EQ(*a[0].text, "y");
    // Three elements, plus two inserted, less one removed. Spare capacity must not hold
    // constructed objects, or the count would be higher.
    EXPECT_EQ(Tracked::live, 4);
    a.SetSize(1);
    a.FreeExtra();
    EXPECT_EQ(Tracked::live, 1);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CArray, OutOfRangeThrowsInvalidArg) {
  CArray<int, int> a;
  a.Add(1);
  // The array holds one element, so index 1 is the first invalid one. The two-element RemoveAt
  // starts at a valid index but runs past the end. The label names the failing case in the output.
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"GetAt past end", [&] { a.GetAt(1); }},
      {"GetAt negative", [&] { a.GetAt(-1); }},
      {"SetAt past end", [&] { a.SetAt(1, 0); }},
      {"operator[]", [&] { (void)a[5]; }},
      {"RemoveAt past end", [&] { a.RemoveAt(0, 2); }},
      {"SetSize negative", [&] { a.SetSize(-1); }},
      {"SetAtGrow negative", [&] { a.SetAtGrow(-1, 0); }},
  };
  for (const auto& c : cases) {
    bool thrown = false;
    try {
      c.call();
    } catch (CInvalidArgException* e) {
      thrown = true;
      // MFC throws exceptions as pointers, so the handler that ends one releases it with Delete.
      e->Delete();
    }
    EXPECT_TRUE(thrown) << c.what;
  }
  // The rejected calls must leave the contents as they were.
  EXPECT_EQ(Items(a, 0), (V{1}));
}

// ---- CMap ----

TEST(CMap, SetLookupRemove) {
  CMap<int, int, int, int> m;
  EXPECT_EQ(m.GetStartPosition(), nullptr);
  int v = -1;
  EXPECT_FALSE(m.Lookup(1, v));
  EXPECT_FALSE(m.RemoveKey(1));
  for (int i = 0; i < 100; ++i) m.SetAt(i, i * i);
  EXPECT_EQ(m.GetCount(), 100);
  // The key already exists, so its value is replaced and the count stays at 100.
  m[5] = 55;
  EXPECT_EQ(m.GetCount(), 100);
  ASSERT_TRUE(m.Lookup(5, v));
  EXPECT_EQ(v, 55);
  EXPECT_EQ(m[7], 49);
  EXPECT_EQ(m[1000], 0);  // operator[] creates
  EXPECT_EQ(m.GetCount(), 101);
  EXPECT_TRUE(m.RemoveKey(1000));
  EXPECT_FALSE(m.RemoveKey(1000));
  EXPECT_NE(m.PLookup(9), nullptr);
  EXPECT_EQ(m.PLookup(9)->value, 81);
  EXPECT_EQ(m.PLookup(-9), nullptr);
  m.RemoveAll();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_FALSE(m.Lookup(5, v));
}

TEST(CMap, IterationVisitsEveryPairOnce) {
  // One bucket puts all 100 keys in a single chain, 17 buckets force some sharing, and 257 leave
  // at least 157 empty buckets that iteration must skip.
  for (UINT buckets : {1u, 17u, 257u}) {
    CMap<DWORD, DWORD, int, int> m;
    m.InitHashTable(buckets);
    std::map<DWORD, int> want;
    for (DWORD k = 0; k < 300; k += 3) {
      m[k] = (int)k + 1;
      want[k] = (int)k + 1;
    }
    std::map<DWORD, int> got;
    for (POSITION p = m.GetStartPosition(); p;) {
      DWORD k;
      int val;
      m.GetNextAssoc(p, k, val);
      // emplace reports false for a key already seen, which catches a repeated pair; the
      // comparison after the loop catches missing or wrong ones.
      EXPECT_TRUE(got.emplace(k, val).second) << k;
    }
    EXPECT_EQ(got, want) << buckets;
  }
}

TEST(CMap, InitHashTableOnAFilledMapKeepsItsPairs) {
  CMap<int, int, int, int> m;
  for (int i = 0; i < 50; ++i) m[i] = -i;
  // Changing the bucket count on a filled map must place the existing pairs again, or lookups
  // would search the wrong chains.
  m.InitHashTable(101);
  EXPECT_EQ(m.GetHashTableSize(), 101u);
  EXPECT_EQ(m.GetCount(), 50);
  for (int i = 0; i < 50; ++i) {
    // Stored values are zero or negative, so 1 cannot be mistaken for a result that Lookup wrote.
    int v = 1;
    ASSERT_TRUE(m.Lookup(i, v));
    EXPECT_EQ(v, -i);
  }
}

TEST(CMap, PointerAndNarrowStringKeys) {
  int a = 0, b = 0;
  CMapPtrToPtr pp;
  pp[&a] = &b;
  void* out = nullptr;
  EXPECT_TRUE(pp.Lookup(&a, out));
  EXPECT_EQ(out, &b);
  EXPECT_FALSE(pp.Lookup(&b, out));

  // The two strings have equal text at different addresses, so the hash has to come from the
  // characters and not from the pointer. The std::string temporary lives until the whole statement
  // ends.
  EXPECT_EQ(HashKey<LPCSTR>("abc"), HashKey<LPCSTR>(std::string("abc").c_str()));
  EXPECT_EQ(HashKey<LPCWSTR>(u"abc"), HashKey<LPCWSTR>(std::u16string(u"abc").c_str()));
  EXPECT_NE(HashKey<LPCWSTR>(u"abc"), HashKey<LPCWSTR>(u"abd"));
}

// ---- named and typed pointer collections ----

namespace {
// Derives from CObject because CObList and CObArray store CObject pointers.
class CItem : public CObject {
 public:
  explicit CItem(int n) : n(n) {}
  int n;
};
}  // namespace

TEST(TypedPtr, ListArrayAndMapGiveTheirType) {
  CItem one(1), two(2);
  // The wrapper returns CItem* without a cast by the caller. The items are locals, so the
  // collections here only refer to them and must not delete them.
  CTypedPtrList<CObList, CItem*> list;
  list.AddTail(&one);
  list.AddHead(&two);
  POSITION p = list.GetHeadPosition();
  EXPECT_EQ(list.GetNext(p)->n, 2);
  EXPECT_EQ(list.GetNext(p)->n, 1);
  EXPECT_EQ(list.Find(&one), list.GetTailPosition());
  EXPECT_EQ(list.RemoveHead(), &two);
  EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObList)));

  CTypedPtrList<CPtrList, int*> ints;
  int x = 3;
  ints.AddTail(&x);
  EXPECT_EQ(*ints.GetHead(), 3);

  CTypedPtrArray<CObArray, CItem*> arr;
  arr.Add(&one);
  // Index 1 is skipped, and the slot created for it must hold null.
  arr.SetAtGrow(2, &two);
  EXPECT_EQ(arr[0]->n, 1);
  EXPECT_EQ(arr.GetAt(1), nullptr);
  EXPECT_EQ(arr[2]->n, 2);

  CTypedPtrMap<CMapWordToPtr, WORD, CItem*> map;
  map[4] = &one;
  map.SetAt(5, &two);
  CItem* found = nullptr;
  EXPECT_TRUE(map.Lookup(5, found));
  EXPECT_EQ(found, &two);
  int seen = 0;
  for (POSITION q = map.GetStartPosition(); q;) {
    WORD k;
    CItem* v;
    map.GetNextAssoc(q, k, v);
    // Map order is not fixed, so the expected item is chosen by key: 4 gives one, otherwise two.
    EXPECT_EQ(v->n, k == 4 ? 1 : 2);
    ++seen;
  }
  EXPECT_EQ(seen, 2);
}

TEST(NamedArrays, ValueArrays) {
  CDWordArray d;
  // The largest 32-bit value shows that elements are stored at full width and stay unsigned; 65535
  // does the same for the word array.
  d.Add(0xFFFFFFFFu);
  CByteArray b;
  b.SetSize(4);
  b[3] = 0xAB;
  CWordArray w;
  w.Add(65535);
  CUIntArray u;
  u.InsertAt(0, 7u, 3);
  CPtrArray p;
  p.Add(&d);
  EXPECT_EQ(d[0], 0xFFFFFFFFu);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[3], 0xAB);
  EXPECT_EQ(w[0], 65535);
  EXPECT_EQ(u.GetSize(), 3);
  EXPECT_EQ(p[0], &d);
  EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CByteArray)));
}

// ---- string collections ----

TEST(StringCollections, ListAndArrayTakeBothStringForms) {
  // The argument is an allocation block size, not an initial length: the count is 3 after three
  // additions.
  CStringList list(10);
  list.AddTail(_T("one"));
  list.AddTail(CString(_T("two")));
  list.AddHead(_T("zero"));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetHead(), _T("zero"));
  POSITION two = list.Find(_T("two"));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(list.GetAt(two), _T("two"));
  EXPECT_EQ(list.Find(_T("TWO")), nullptr);  // case matters
  list.InsertBefore(two, _T("one and a half"));
  CString all;
  for (POSITION p = list.GetHeadPosition(); p;) all += list.GetNext(p) + _T(";");
  EXPECT_EQ(all, _T("zero;one;one and a half;two;"));
  EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CStringList)));

  CStringArray arr;
  arr.Add(_T("b"));
  arr.InsertAt(0, _T("a"));
  arr.SetAtGrow(3, CString(_T("d")));
  EXPECT_EQ(arr.GetSize(), 4);
  EXPECT_EQ(arr[0], _T("a"));
  EXPECT_EQ(arr[1], _T("b"));
  EXPECT_TRUE(arr[2].IsEmpty());
  EXPECT_EQ(arr.GetAt(3), _T("d"));
  // Removes "b" and the empty gap element, so "d" moves from index 3 to index 1.
  arr.RemoveAt(1, 2);
  EXPECT_EQ(arr.GetSize(), 2);
  EXPECT_EQ(arr[1], _T("d"));
}

TEST(StringCollections, StringKeyedMaps) {
  CMapStringToString m;
  m.SetAt(_T("apn"), _T("internet"));
  m[_T("user")] = _T("guest");
  CString key = _T("apn"), value;
  EXPECT_TRUE(m.Lookup(key, value));
  EXPECT_EQ(value, _T("internet"));
  EXPECT_FALSE(m.Lookup(_T("APN"), value));
  EXPECT_TRUE(m.RemoveKey(_T("user")));
  EXPECT_EQ(m.GetCount(), 1);
  POSITION p = m.GetStartPosition();
  CString k, v;
  m.GetNextAssoc(p, k, v);
  // Only one pair is left, so reading it must also end the iteration by setting p to null.
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(k, _T("apn"));

  int x = 0;
  CMapStringToPtr ptrs;
  ptrs[_T("x")] = &x;
  void* out = nullptr;
  EXPECT_TRUE(ptrs.Lookup(_T("x"), out));
  EXPECT_EQ(out, &x);

  CMap<CString, const CString&, int, int> counts;
  // A missing key is created with 0 and then incremented, so "a", which appears three times, ends
  // at 3.
  for (const char16_t* w : {u"a", u"b", u"a", u"c", u"a"}) counts[CString(w)]++;
  int n = 0;
  EXPECT_TRUE(counts.Lookup(CString(_T("a")), n));
  EXPECT_EQ(n, 3);
  // A CString and a raw string with the same text must hash alike, so that either form reaches the
  // same bucket.
  EXPECT_EQ(HashKey<const CString&>(CString(_T("abc"))), HashKey<LPCTSTR>(_T("abc")));

  CTypedPtrMap<CMapStringToPtr, CString, int*> typed;
  typed.SetAt(_T("k"), &x);
  int* got = nullptr;
  EXPECT_TRUE(typed.Lookup(_T("k"), got));
  EXPECT_EQ(got, &x);
  POSITION q = typed.GetStartPosition();
  CString tk;
  typed.GetNextAssoc(q, tk, got);
  EXPECT_EQ(tk, _T("k"));
}
