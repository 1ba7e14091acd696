// The phone-book window must open on a full phone book and search it
// without a pause the user notices (goal: each under 100 ms).
#include <benchmark/benchmark.h>

#include "../WindowBench.h"
#include "ContactrixFrame.h"
#include "MessageTable.h"

namespace {

// Times opening the phone-book window on generated contacts and searching them by keyword. The
// contacts and groups are built once and shared by the benchmarks. Each window receives pointers
// to these lists, so they are static and outlive the windows.
constexpr int kContacts = 5000;

struct Data {
  Data() {
    const char16_t* first[] = {u"Anna", u"Γιώργος", u"王", u"Zoë", u"Μαρία", u"李", u"Jürgen"};
    for (int i = 0; i < kContacts; ++i) {
      CPhoneBookItem c;
      CString name, number, mail;
      name.Format(u"%s Person %04d", first[i % 7], i);
      // 7919 shares no factor with 100000, so the numbers are all different yet out of order:
      // contact 1 ends in 07919, contact 13 in 02947.
      number.Format(u"+4915112%05d", (i * 7919) % 100000);
      mail.Format(u"person%04d@example.org", i);
      c.SetName(name);
      c.SetCellPhoneNumber(number);
      c.SetEmail(mail);
      const bool sim = i % 5 == 0;
      c.SetStoragePosition(sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
      // Multiples of five are SIM contacts in group -3, other multiples of four get -2, and the
      // rest fall in groups 1 to 3. Contact 20 gets -3, contact 4 gets -2 and contact 7 gets 2.
      c.SetGroupIndex(sim ? -3 : i % 4 == 0 ? -2 : 1 + i % 3);
      contacts.AddTail(c);
    }
    // These indexes must cover the range 1 + i % 3 used for the contacts above.
    for (int g = 1; g <= 3; ++g) {
      CPBGroupItem group;
      group.SetGroupStoragePosition(STORAGE_POSITION_PC);
      group.SetGroupIndex(g);
      CString name;
      name.Format(u"Group %d", g);
      group.SetGroupName(name);
      groups.AddTail(group);
    }
  }
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  CList<CPBGroupItem, CPBGroupItem&> groups;
};

Data& Shared() {
  tavbench::UseShippedSkin();
  static Data data;
  return data;
}

CContactrixFrame* OpenWindow(Data& d) {
  auto* frame = new CContactrixFrame(nullptr);
  if (!frame->Create(CContactrixFrame::IDD, CWnd::FromHandle(::GetDesktopWindow()))) return nullptr;
  frame->SetAllXMLPhoneBookListPointer(&d.contacts);
  frame->SetAllXMLPBGroupListPointer(&d.groups);
  frame->ShowWindow(SW_SHOW);
  // What the first half second does: the all-contacts folder, every contact listed.
  frame->TreePane().SelectFolderNow(PB_GROUP_ALL);
  // Paints at once instead of waiting for the message loop, so the first drawing belongs to the
  // opening.
  frame->UpdateWindow();
  return frame;
}

void BM_OpenOnAllContacts(benchmark::State& state) {
  Data& d = Shared();
  tavbench::TimeOpening(
      state, [&] { return OpenWindow(d); },
      [](CContactrixFrame& f) { return f.ListPane().List().GetItemCount() == kContacts; },
      "the window did not list every contact");
}
BENCHMARK(BM_OpenOnAllContacts)->Unit(benchmark::kMillisecond);

void BM_SearchAllContacts(benchmark::State& state) {
  Data& d = Shared();
  int found = 0;
  tavbench::WithOpenWindow(state, [&] { return OpenWindow(d); }, [&](CContactrixFrame& frame) {
    // A keyword that every seventh contact's name holds, in capitals.
    frame.SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"ANNA", 0);
    // SendMessage returns after the handler has run, so the result can be read here. Contacts 0,
    // 7, up to 4998 are named Anna, which makes 715.
    found = (int)frame.SearchResult().GetCount();
  });
  state.counters["found"] = found;
}
BENCHMARK(BM_SearchAllContacts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
