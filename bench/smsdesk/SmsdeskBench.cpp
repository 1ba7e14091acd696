// The SMS window must open a full folder, sort and search it without a
// pause the user notices (goals: opening under 200 ms, a sort or a search
// under 50 ms), and move a thousand messages to a user folder.
#include <benchmark/benchmark.h>

#include "../WindowBench.h"
#include "CommonFlagAdapter.h"
#include "MessageTable.h"
#include "SmsdeskFrame.h"

namespace {

constexpr int kMessages = 10000;

// The main view: answers a move with success and takes nothing else.
class View : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  // Adds up over the whole process and is not reset between iterations, so the reported counter is
  // a running total and not the size of one move.
  int moved = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_REPLACE_MESSAGE_LIST) {
      // The list belongs to the sender and is only read during this call; no pointer to it is
      // kept.
      moved += (int)reinterpret_cast<smsdesk::MessageList*>(lParam)->GetCount();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct Data {
  Data() {
    const char16_t* texts[] = {u"See you at the station", u"Καλημέρα, τα λέμε αύριο", u"Meeting moved to Friday",
                               u"Ваш код: 4711", u"The parcel is on its way"};
    for (int i = 0; i < kMessages; ++i) {
      CMessageItem m;
      CString text, number;
      text.Format(u"%s #%05d", texts[i % 5], i);
      number.Format(u"+4915112%05d", (i * 7919) % 100000);
      m.SetIndex(i + 1);
      m.SetMainMessage(text);
      m.SetSendOrReceivedPhoneNumber(number);
      m.SetStoragePosition(STORAGE_POSITION_PC);
      m.SetMessageStoredPosition(MESSAGE_STORED_POSITION_INBOX);
      m.SetMessageType(MESSAGE_TYPE_RECEIVED);
      m.SetReadOrNotStatus(1);
      // Only the second argument varies, and it repeats after 5,000 messages: message 1 and
      // message 5001 both get 2919 * 1000000. The sort therefore meets unordered input with pairs
      // of equal times.
      m.SetSendOrReceivedTime(0x01DB0000, (UINT)((i * 7919) % 5000) * 1000000u, 1);
      messages.AddTail(m);
    }
    CMsgGroupItem work;
    work.SetGroupIndex(1);
    work.SetGroupName(u"Work");
    folders.AddTail(work);
    // The view's window has to exist before OpenWindow passes the view to a frame.
    view.Make();
  }
  smsdesk::MessageList messages;
  smsdesk::FolderList folders;
  View view;
};

Data& Shared() {
  tavbench::UseShippedSkin();
  static Data data;
  return data;
}

CSmsdeskFrame* OpenWindow(Data& d) {
  auto* frame = new CSmsdeskFrame(&d.view);
  if (!frame->Create(CSmsdeskFrame::IDD, CWnd::FromHandle(::GetDesktopWindow()))) return nullptr;
  // Both list pointers are set before the folder is selected below, since selecting it is what
  // lists the messages.
  frame->SetAllXMLMessageListPointer(&d.messages);
  frame->SetAllXMLUserMsgGroupListPointer(&d.folders);
  frame->ShowWindow(SW_SHOW);
  frame->SendMessage(WM_NOTIFY_SELECTED_MSG_FOLDER, MSG_FOLDER_PC_INBOX, (LPARAM)u"Inbox");
  frame->UpdateWindow();
  return frame;
}

void BM_OpenOnAFullInbox(benchmark::State& state) {
  Data& d = Shared();
  tavbench::TimeOpening(
      state, [&] { return OpenWindow(d); },
      [](CSmsdeskFrame& f) { return f.ListPane().List().GetItemCount() == kMessages; },
      "the window did not list every message");
}
BENCHMARK(BM_OpenOnAFullInbox)->Unit(benchmark::kMillisecond);

void BM_SortByTime(benchmark::State& state) {
  Data& d = Shared();
  const WPARAM oldestFirst = state.range(0);
  tavbench::WithOpenWindow(state, [&] { return OpenWindow(d); }, [&](CSmsdeskFrame& frame) {
    // The direction travels in the first parameter: the run with argument 1 asks for the oldest
    // first, the run with 0 for the reverse.
    frame.ListPane().SendMessage(WM_LIST_COLUMN_SORT, oldestFirst, 2);
  });
}
BENCHMARK(BM_SortByTime)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
  Data& d = Shared();
  int found = 0;
  tavbench::WithOpenWindow(state, [&] { return OpenWindow(d); }, [&](CSmsdeskFrame& frame) {
    frame.SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"STATION", 0);
    // Every fifth message holds "station" in small letters, so a search that ignores case finds
    // 2,000 of the 10,000.
    found = (int)frame.SearchResults().GetCount();
  });
  state.counters["found"] = found;
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_MoveThousandToAUserFolder(benchmark::State& state) {
  Data& d = Shared();
  smsdesk::MessageList stored, changed;
  int n = 0;
  // Stops at 1,000 messages or at the end of the list. Originals and changed copies are added in
  // the same step, so entries at the same place in the two lists belong together.
  for (POSITION pos = d.messages.GetHeadPosition(); pos && n < 1000; ++n) {
    CMessageItem& m = d.messages.GetNext(pos);
    CMessageItem copy = smsdesk::MoveCopy(smsdesk::kMoveToUserFolder, m, MSG_FOLDER_FIRST_USER);
    stored.AddTail(m);
    changed.AddTail(copy);
  }
  tavbench::WithOpenWindow(state, [&] { return OpenWindow(d); }, [&](CSmsdeskFrame& frame) {
    // Passing addresses of local lists works because SendMessage does not return until the window
    // has handled the message. A posted message could arrive after they are gone.
    frame.SendMessage(WM_MOVE_MESSAGE_ITEMS, (WPARAM)&stored, (LPARAM)&changed);
  });
  state.counters["moved"] = d.view.moved;
}
BENCHMARK(BM_MoveThousandToAUserFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
