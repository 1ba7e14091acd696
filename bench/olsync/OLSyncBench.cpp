// A sync run of a full-sized phone book must end while the user waits at the
// progress dialog: 5,000 contacts taken into the PC phone book, written into
// the address book, and compared both ways (all in step, and half new on
// each side). The database is a real engine behind a stand-in main window
// that answers the run's messages as the main program does.
#include <benchmark/benchmark.h>

#include <tav/path.h>
#include <tav/user.h>

#include "AddressBookService.h"
#include "../BuildRoot.h"
#include "MessageTable.h"
#include "OLUtil.h"
#include "SQLEngine.h"
#include "ShippedResources.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr int kContacts = 5000;
const char16_t* const kPersonal = u"On This Computer=>Personal";

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp(u"Dashpoint") {}
};

class MainStandIn : public CWnd {
 public:
  CSQLEngine* engine = nullptr;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    auto* list = reinterpret_cast<CPhoneBookItemList*>(w);
    switch (msg) {
      case WM_REMOVE_PC_PHONEBOOK:
        engine->RemoveAllPCSidePBItems();
        engine->RemoveAllPCSidePBGroupItems();
        return 0;
      case WM_SAVE_OUTLOOK_CONTACTS:
        if (list) engine->SavePhoneBookItemListFromOutlook(*list);
        engine->RefreshCurrentItemList(1);
        return 0;
      case WM_REMOVE_PB_ITEMS:
        if (list) engine->RemovePhoneBookItemList(*list);
        engine->RefreshCurrentItemList(1);
        return 0;
      default: return CWnd::WindowProc(msg, w, l);
    }
  }
};

std::u16string Name(int i) {
  CString s;
  s.Format(u"Επαφή %04d 联系", i);
  return s.str();
}
std::u16string Number(int i) {
  CString s;
  s.Format(u"+30-697-%07d", i);
  return s.str();
}

struct World {
  World() {
    resources.Load();
    dir = std::string(std::getenv("TAVRINO_ROOT")) + "/olsync";
    fs::create_directories(dir);
    engine = std::make_unique<CSQLEngine>();
    engine->OpenDataBase(CString(tav::SystemPath(dir + "/CoreData.db").c_str()));
    main.engine = engine.get();
    main.CreateEx(0, AfxRegisterWndClass(0), u"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    app.m_pMainWnd = &main;
    tav::SetMessageBoxHook([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
    CString ini = COLUtil::GetStateFilePath();
    COLUtil::WriteSyncFolders(ini, {kPersonal});
    memory = std::make_shared<outlook::MemoryBackend>();
    memory->Add(u"p", u"On This Computer", u"Personal");
  }
  ~World() {
    outlook::Application::SetBackendFactory(nullptr);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    engine->CloseDataBase();
    service.Stop();
  }
  // Uses the memory book, or the service (started on first use).
  bool Use(bool desktop, benchmark::State& state) {
    if (!desktop) {
      outlook::Application::SetBackendFactory([this](std::string*) { return memory; });
      return true;
    }
    outlook::Application::SetBackendFactory(nullptr);
    if (!tried) {
      tried = true;
      static const char* const none[] = {nullptr};
      why = service.Start(dir + "/eds", none);
    }
    if (!why.empty()) state.SkipWithError(("no address-book service: " + why).c_str());
    return why.empty();
  }
  // The address book holds the contacts [from, to).
  void FillBook(int from, int to) {
    auto a = outlook::Application::Create();
    auto ns = a->GetNamespace(u"MAPI");
    ns->Logon();
    auto f = COLUtil::GetFolder(kPersonal, *ns);
    auto items = f->Items();
    for (long i = items->Count(); i >= 1; --i) items->Item(i)->Delete();
    for (int i = from; i < to; ++i) {
      auto c = a->CreateItem(outlook::olContactItem);
      c->PutFileAs(Name(i));
      c->PutFirstName(Name(i));
      c->PutMobileTelephoneNumber(Number(i));
      c->PutHomeTelephoneNumber(Number(i + 1));
      c->PutBody(u"σημείωση");
      c->Save();
    }
  }
  // The PC phone book holds the contacts [from, to).
  void FillPC(int from, int to) {
    engine->RemoveAllPCSidePBItems();
    CPhoneBookItemList list;
    for (int i = from; i < to; ++i) {
      CPhoneBookItem c;
      c.SetStoragePosition(STORAGE_POSITION_PC);
      c.SetGroupIndex(-1);
      c.SetName(CString(Name(i).c_str()).Left(18));
      CString n(Number(i).c_str()), h(Number(i + 1).c_str());
      n.Remove('-');
      h.Remove('-');
      c.SetCellPhoneNumber(n);
      c.SetHomeNumber(h);
      c.SetMemo(u"σημείωση");
      c.SetBirthDay(0, 0);
      list.AddTail(c);
    }
    engine->InsertNewPhonebookItemList(list);
    engine->RefreshCurrentItemList(1);
  }
  static void Log(LPCTSTR, int) {}
  static int NoStop() { return 0; }
  int Run(int direction, int type) { return COLUtil::OutlookSync(direction, type, 1, nullptr, &Log, &NoStop); }

  tavtest::ShippedResources resources;
  BenchApp app;
  std::string dir;
  std::unique_ptr<CSQLEngine> engine;
  MainStandIn main;
  std::shared_ptr<outlook::MemoryBackend> memory;
  tavtest::AddressBookService service;
  bool tried = false;
  std::string why;
};

World* g_world = nullptr;
World& TheWorld() {
  if (!g_world) g_world = new World;
  return *g_world;
}

void Report(benchmark::State& state, int moved) {
  state.counters["contacts"] = kContacts;
  state.counters["moved"] = moved;
}

// The address book's 5,000 contacts replace the PC phone book.
void BM_AddressBookToPc(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.Use(state.range(0) == 1, state)) return;
  w.FillBook(0, kContacts);
  for (auto _ : state) {
    if (w.Run(1, 0) != 1) state.SkipWithError("the run failed");
  }
  Report(state, COLUtil::m_nCntOLToDM);
}

// The PC phone book's 5,000 contacts into an empty address book.
void BM_PcToAddressBook(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.Use(state.range(0) == 1, state)) return;
  w.FillPC(0, kContacts);
  for (auto _ : state) {
    state.PauseTiming();
    w.FillBook(0, 0);
    state.ResumeTiming();
    if (w.Run(2, 1) != 1) state.SkipWithError("the run failed");
  }
  Report(state, COLUtil::m_nCntDMToOL);
}

// Both ways with both sides in step: 5,000 compared, nothing moves.
void BM_TwoWayInStep(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.Use(state.range(0) == 1, state)) return;
  w.FillBook(0, kContacts);
  w.FillPC(0, kContacts);
  for (auto _ : state) {
    if (w.Run(3, 1) != 1) state.SkipWithError("the run failed");
  }
  Report(state, COLUtil::m_nCntDMToOL);
}

// Both ways with 2,500 contacts new on each side: each side gets the other's.
void BM_TwoWayHalfNew(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.Use(state.range(0) == 1, state)) return;
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.FillBook(0, kContacts / 2);
    w.FillPC(kContacts / 2, kContacts);
    state.ResumeTiming();
    if (w.Run(3, 1) != 1) state.SkipWithError("the run failed");
    moved = COLUtil::m_nCntDMToOL;
  }
  Report(state, moved);
}

// Argument 0: the memory book; 1: the desktop service (a few runs, it is slow).
BENCHMARK(BM_AddressBookToPc)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcToAddressBook)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWayInStep)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWayHalfNew)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressBookToPc)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcToAddressBook)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWayInStep)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoWayHalfNew)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The root is made here so that the service started in it is ended before
  // the folder goes.
  std::string root;
  if (!std::getenv("TAVRINO_ROOT")) {
    root = (fs::temp_directory_path() / "tav-bench-olsync-XXXXXX").string();
    if (!mkdtemp(root.data())) return 2;
    setenv("TAVRINO_ROOT", root.c_str(), 1);
  }
  int rc = tavbench::RunFromBuild(argc, argv, "olsync");
  delete g_world;
  g_world = nullptr;
  std::error_code ec;
  if (!root.empty()) fs::remove_all(root, ec);
  return rc;
}
