// The main frame's construction, the view's typed engineering sequences and
// the document's profile table, each without the rest of the program.
#include <gtest/gtest.h>

#include <afxole.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "BaseDialog.h"
#include "ContactrixFrame.h"
#include "ConvoviewFrame.h"
#include "DashpointDoc.h"
#include "DashpointView.h"
#include "GlobalFunction.h"
#include "MainFrm.h"
#include "MainFrmStartup.h"
#include "MessageTable.h"
#include "PrefcraftFrame.h"
#include "Resource.h"
#include "RoutelayAdapter.h"
#include "SelectNetworkProviderDlg.h"
#include "ShippedResources.h"
#include "SQLEngine.h"
#include "TestPrograms.h"
#include "TestRoot.h"
#include "tav/roots.h"
#include "tav/kernel.h"
#include "tav/path.h"
#include "tav/user.h"

namespace fs = std::filesystem;

namespace {

fs::path DataDir() { return tav::FromWindowsPath(std::u16string(CGlobalFunction::GetDataDir(FALSE))); }

class Skinned : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(res_.Load()) << "the build's Resource.dll is missing";
    // The program initialises OLE before its document (the XML engines need it).
    ASSERT_TRUE(AfxOleInit());
    // A box would wait for a user: record it and go on.
    tav::SetMessageBoxHook([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
  }
  void TearDown() override { tav::SetMessageBoxHook(nullptr); }
  tavtest::ShippedResources res_;
};

// The state values come first: a data folder that cannot be made leaves
// them set, and the frame says so once it has a window.
TEST_F(Skinned, FrameSetsItsStateAlsoWhenTheDataFolderCannotBeMade) {
  CGlobalFunction::MyWriteProfileInt(u"EnvironmentSettings", u"InternetProfileDefault", 3);
  fs::path docs = fs::path(tavtest::Root()) / "documents";
  std::error_code ec;
  fs::remove_all(docs, ec);
  std::ofstream(docs.string()) << "a file where the folder should be";
  {
    CMainFrame frame;
    EXPECT_TRUE(frame.IsDataDirMissing());
    EXPECT_EQ(frame.GetProductTitle(), CString(u"Tavrino Connection Manager"));
    EXPECT_EQ(frame.GetCurrentProfileID(), 3);
    EXPECT_EQ(frame.GetUIState(), 13);
    EXPECT_EQ(frame.GetTrayMode(), 0);
    EXPECT_EQ(frame.GetForcedClose(), 0);
  }
  fs::remove(docs, ec);
  {
    tavtest::InstallProgramData();
    CMainFrame frame;
    EXPECT_FALSE(frame.IsDataDirMissing());
    EXPECT_TRUE(fs::exists(DataDir() / "NetworkInfoTableData.xml")) << "the profile table was not copied";
  }
  CGlobalFunction::MyWriteProfileInt(u"EnvironmentSettings", u"InternetProfileDefault", -1);
}

TEST(MainFramePlace, CentredFirstAndKeptInsideTheWorkArea) {
  CRect work(0, 0, 1280, 984);
  struct {
    int x, y;
    CPoint want;
  } cases[] = {
      {-1, -1, CPoint((1280 - 257) / 2, (984 - 327) / 2)},  // nothing stored: centred
      {100, 50, CPoint(100, 50)},
      {5000, 4000, CPoint(1280 - 257, 984 - 327)},  // a monitor that is gone
      {-30, 20, CPoint(0, 20)},
  };
  for (const auto& c : cases) EXPECT_EQ(CMainFrame::InitialPosition(c.x, c.y, work), c.want) << c.x << "," << c.y;
  // On a second monitor to the right the left bound is its own.
  EXPECT_EQ(CMainFrame::InitialPosition(1300, 10, CRect(1280, 0, 2560, 1024)), CPoint(1300, 10));
  EXPECT_EQ(CMainFrame::InitialPosition(1000, 10, CRect(1280, 0, 2560, 1024)), CPoint(1280, 10));
}

class FrameStandIn : public CWnd {
 public:
  std::vector<UINT> got;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_MAINFRAME_OPEN_DEBUG_DIALOG || m == WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE) {
      got.push_back(m);
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
};

void Type(CDashpointView& view, const char* text) {
  for (const char* p = text; *p; ++p) {
    MSG m{view.GetSafeHwnd(), WM_CHAR, static_cast<WPARAM>(*p), 0};
    view.PreTranslateMessage(&m);
  }
}

void Press(CDashpointView& view, UINT vk) {
  MSG m{view.GetSafeHwnd(), WM_KEYDOWN, vk, 0};
  view.PreTranslateMessage(&m);
}

TEST_F(Skinned, TypedSequencesOpenTheEngineeringDialogsAndComeFromTheSettings) {
  FrameStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 257, 327, nullptr, nullptr));
  AfxGetApp()->m_pMainWnd = &frame;
  auto* view = new CDashpointView;
  ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &frame, AFX_IDW_PANE_FIRST,
                           nullptr));
  // The built-in defaults, inside other text and in any case.
  Type(*view, "hello **Q8152*#");
  Type(*view, "x**q8152**");
  EXPECT_EQ(frame.got, (std::vector<UINT>{WM_MAINFRAME_OPEN_DEBUG_DIALOG, WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE}));
  // Enter clears what was typed; a space is swallowed.
  frame.got.clear();
  Type(*view, "**q81");
  Press(*view, VK_RETURN);
  Type(*view, "52*#");
  EXPECT_TRUE(frame.got.empty());
  // A code of the user's setting replaces the built-in one.
  CGlobalFunction::MyWriteProfileString(u"Debug", u"EngineeringCode1", u"#Open1#");
  Type(*view, "**q8152*#");
  EXPECT_TRUE(frame.got.empty()) << "the built-in code still opens the dialog";
  Type(*view, "#open1#");
  EXPECT_EQ(frame.got, (std::vector<UINT>{WM_MAINFRAME_OPEN_DEBUG_DIALOG}));
  CGlobalFunction::MyWriteProfileString(u"Debug", u"EngineeringCode1", nullptr);
  EXPECT_EQ(CDashpointView::EngineeringCode(1), CString(u"**q8152*#"));

  // The view's controls are there, the label tells that no device was found.
  EXPECT_TRUE(view->m_btnInternetConnect.GetSafeHwnd());
  EXPECT_TRUE(view->m_ctrlConnectionTime.GetSafeHwnd());
  EXPECT_EQ(view->m_ctrlTraffic.GetReceivedText(), CString(u"0 KByte  "));
  view->DestroyWindow();
  AfxGetApp()->m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

TEST_F(Skinned, DocumentOpensTheDatabaseAndTheProfileTable) {
  CSQLEngine engine;
  std::error_code ec;
  fs::create_directories(DataDir(), ec);
  fs::copy_file(fs::path(tavtest::InstallProgramData()) / "NetworkInfoTableData.xml",
                DataDir() / "NetworkInfoTableData.xml", fs::copy_options::overwrite_existing, ec);
  CDashpointDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_TRUE(doc.IsDatabaseOpen());
  EXPECT_TRUE(fs::exists(DataDir() / "CoreData.db"));
  auto& profiles = doc.GetProfileList();
  ASSERT_GT(profiles.GetCount(), 1);

  // Positions are 1-based; outside the list nothing changes.
  EXPECT_EQ(doc.SelectCurrentProfile(0), 0);
  EXPECT_EQ(doc.SelectCurrentProfile(static_cast<int>(profiles.GetCount()) + 1), 0);
  ASSERT_EQ(doc.SelectCurrentProfile(2), 1);
  CString second = doc.GetCurrentProfile().GetMCCMNC();
  EXPECT_EQ(doc.SelectCurrentProfile(0), 0);
  EXPECT_EQ(CString(doc.GetCurrentProfile().GetMCCMNC()), second);

  // The profiles of an MCC-MNC, and "999" for none.
  CString first = profiles.GetHead().GetMCCMNC();
  int colon = first.Find(u':');
  CString alternative = colon < 0 ? first : first.Left(colon);
  CStringList ids;
  CString provider;
  EXPECT_EQ(doc.FindProfilesByMccMnc(alternative, ids, provider), 1);
  ASSERT_FALSE(ids.IsEmpty());
  EXPECT_EQ(ids.GetHead(), CString(u"1"));
  // Its ID, also when it no longer stands where its ID would put it.
  profiles.GetHead().SetID(41);
  CStringList moved;
  EXPECT_EQ(doc.FindProfilesByMccMnc(alternative, moved, provider), 1);
  ASSERT_FALSE(moved.IsEmpty());
  EXPECT_EQ(moved.GetHead(), CString(u"41"));
  CStringList none;
  EXPECT_EQ(doc.FindProfilesByMccMnc(u"000-00", none, provider), 0);
  ASSERT_EQ(none.GetCount(), 1);
  EXPECT_EQ(none.GetHead(), CString(u"999"));
}

// The table the program ships: the simulator's SIM (262-01) fits several
// profiles, so its first start asks which one; a SIM that fits one profile
// takes it without asking; the same SIM again keeps the choice.
TEST_F(Skinned, TheShippedTableAsksForTheProfileOnlyWhenSeveralFitTheSim) {
  CSQLEngine engine;
  std::error_code ec;
  fs::create_directories(DataDir(), ec);
  fs::copy_file(fs::path(tavtest::InstallProgramData()) / "NetworkInfoTableData.xml",
                DataDir() / "NetworkInfoTableData.xml", fs::copy_options::overwrite_existing, ec);
  CDashpointDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  auto& profiles = doc.GetProfileList();
  CStringList ids;
  CString provider;
  ASSERT_EQ(doc.FindProfilesByMccMnc(u"262-01", ids, provider), 1) << "no shipped profile for 262-01";
  ASSERT_GE(ids.GetCount(), 2);
  EXPECT_FALSE(provider.IsEmpty());
  // Written in the lookup's own form, not only found through the older one.
  for (POSITION pos = profiles.GetHeadPosition(); pos;) {
    const CNetworkInfoTableXML& p = profiles.GetNext(pos);
    if (ids.Find(CString(std::to_string(p.GetID()).c_str()))) EXPECT_EQ(CString(p.GetMCCMNC()), CString(u"262-01"));
  }
  // A network id that only one shipped profile has.
  std::map<CString, int> fits;
  for (POSITION pos = profiles.GetHeadPosition(); pos;) {
    CString all = profiles.GetNext(pos).GetMCCMNC();
    for (int start = 0;;) {
      int colon = all.Find(u':', start);
      ++fits[colon < 0 ? all.Mid(start) : all.Mid(start, colon - start)];
      if (colon < 0) break;
      start = colon + 1;
    }
  }
  CString single;
  for (const auto& [key, n] : fits)
    if (n == 1 && key.GetLength() >= 6 && key[3] == u'-') {
      single = key;
      break;
    }
  ASSERT_FALSE(single.IsEmpty());
  CString singleSim = single;
  singleSim.Remove(u'-');

  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), u"owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  int asked = 0, rows = 0;
  CString picked;
  tav::SetModalDialogHook([&](HWND h) {
    auto* dlg = dynamic_cast<CSelectNetworkProviderDlg*>(CWnd::FromHandlePermanent(h));
    if (!dlg) return;
    ++asked;
    rows = dlg->List().GetItemCount();
    picked = dlg->List().GetItemText(1, 1);
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = dlg->List().GetSafeHwnd();
    nm.hdr.idFrom = CSelectNetworkProviderDlg::kList;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = 1;
    dlg->SendMessage(WM_NOTIFY, CSelectNetworkProviderDlg::kList, (LPARAM)&nm);
  });
  CDocumentProfiles host(doc, &owner);
  CGlobalFunction::MyWriteProfileString(u"EnvironmentSettings", u"NtwMccMnc", u"");
  int id = ChooseInternetProfile(-1, true, u"26201", host);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(rows, (int)ids.GetCount());
  EXPECT_EQ(id, _ttoi(ids.GetAt(ids.FindIndex(1))));
  EXPECT_EQ(CString(doc.GetCurrentProfile().GetConnectName()), picked);
  EXPECT_EQ((int)CGlobalFunction::MyGetProfileInt(u"EnvironmentSettings", u"InternetProfileDefault", -1), id);
  EXPECT_EQ(ChooseInternetProfile(id, true, u"26201", host), id);
  EXPECT_EQ(asked, 1) << "the same SIM again was asked once more";

  CStringList one;
  ASSERT_EQ(doc.FindProfilesByMccMnc(single, one, provider), 1);
  EXPECT_EQ(ChooseInternetProfile(id, true, singleSim, host), _ttoi(one.GetHead())) << CStringA(single).GetString();
  EXPECT_EQ(asked, 1) << "asked although one profile fits " << CStringA(single).GetString();
  EXPECT_EQ((int)doc.GetCurrentProfile().GetID(), _ttoi(one.GetHead()));
  tav::SetModalDialogHook(nullptr);
  owner.DestroyWindow();
  CGlobalFunction::MyWriteProfileInt(u"EnvironmentSettings", u"InternetProfileDefault", -1);
}

// A table copied from an older template writes the network ids without the
// dash ("26201"): they are still found, under the SIM's key and the plain one.
TEST_F(Skinned, AnOlderTablesNetworkIdsWithoutTheDashAreFound) {
  CSQLEngine engine;
  std::error_code ec;
  fs::create_directories(DataDir(), ec);
  std::string table = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Network_Info_table>";
  const char* entries[][2] = {{"1", "26201"}, {"2", "262-01"}, {"3", "24412"}, {"4", "2620"}, {"*5", "732101"}};
  for (const auto& e : entries)
    table += std::string("<NetworkInfoTableID value=\"") + e[0] + "\" mccmnc=\"" + e[1] +
             "\"><country>C</country><connect_name>N</connect_name><provider_name>P" + e[0] +
             "</provider_name><sp></sp><apn>a</apn><user_name></user_name><password></password><primary_dns>"
             "</primary_dns><second_dns></second_dns><phonenumber>*99#</phonenumber><qos_min></qos_min>"
             "<qos_request></qos_request></NetworkInfoTableID>";
  table += "</Network_Info_table></root>";
  std::ofstream(DataDir() / "NetworkInfoTableData.xml") << table;
  CDashpointDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_EQ(doc.GetProfileList().GetCount(), 5);
  struct {
    const char16_t* key;
    std::vector<CString> want;
  } cases[] = {
      {u"262-01", {u"1", u"2"}}, {u"244-3", {u"3"}},   {u"244-12", {u"3"}},
      {u"732-101", {u"5"}},      {u"262-0", {u"999"}},
  };
  for (const auto& c : cases) {
    CStringList ids;
    CString provider;
    doc.FindProfilesByMccMnc(c.key, ids, provider);
    std::vector<CString> got;
    for (POSITION pos = ids.GetHeadPosition(); pos;) got.push_back(ids.GetNext(pos));
    EXPECT_EQ(got, c.want) << CStringA(c.key).GetString();
  }
}

// Several profiles fit the SIM: the picker shows them by their ids (not by
// their positions in the table) and the one picked becomes the answer.
TEST_F(Skinned, TheProfilePickerOffersTheMatchingProfilesByTheirIds) {
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> all;
  for (UINT id : {3u, 7u, 9u, 12u}) {
    CNetworkInfoTableXML p;
    p.SetID(id);
    p.SetCountry(u"Germany");
    p.SetConnectName(CString(u"Profile ") + CString(std::to_string(id).c_str()));
    p.SetProviderName(u"Tavrino Mobile");
    all.AddTail(p);
  }
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), u"owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  std::vector<CString> shown;
  int pickRow = 1;
  tav::SetModalDialogHook([&](HWND h) {
    auto* dlg = dynamic_cast<CSelectNetworkProviderDlg*>(CWnd::FromHandlePermanent(h));
    if (!dlg) return;
    shown.clear();
    for (int r = 0; r < dlg->List().GetItemCount(); ++r) shown.push_back(dlg->List().GetItemText(r, 1));
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = dlg->List().GetSafeHwnd();
    nm.hdr.idFrom = CSelectNetworkProviderDlg::kList;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = pickRow;
    dlg->SendMessage(WM_NOTIFY, CSelectNetworkProviderDlg::kList, (LPARAM)&nm);
  });
  EXPECT_EQ(PickInternetProfile(&owner, all, {12, 7}), 7);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], CString(u"Profile 12"));
  EXPECT_EQ(shown[1], CString(u"Profile 7"));
  pickRow = 0;
  EXPECT_EQ(PickInternetProfile(&owner, all, {9, 3}), 9);
  shown.clear();
  EXPECT_EQ(PickInternetProfile(&owner, all, {5}), -1);  // no such profile: nothing to ask
  EXPECT_TRUE(shown.empty());
  tav::SetModalDialogHook(nullptr);
  owner.DestroyWindow();
}

// The settings window from the pop-up menu: modal on the view's stack, its
// PIN buttons and network page off while online, the profile list handed
// over; while the program closes it still counts as open afterwards.
TEST_F(Skinned, PopupMenuOpensTheSettingsWindow) {
  FrameStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 257, 327, nullptr, nullptr));
  AfxGetApp()->m_pMainWnd = &frame;
  auto* view = new CDashpointView;
  ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &frame, AFX_IDW_PANE_FIRST,
                           nullptr));
  RoutelayAdapter facade;
  facade.SetModemIsConnectedOrNot(0);
  facade.SetUSIMIsInsertedOrNot(1);
  std::vector<CString> log;
  TavSetDebugOutputHook([&](const char16_t* text) { log.push_back(CString(text)); });
  struct Seen {
    bool open = false;
    BOOL pins = -1, network = -1;
  } seen;
  int shown = 0;
  tav::SetModalDialogHook([&](HWND h) {
    auto* settings = dynamic_cast<CPrefcraftFrame*>(CWnd::FromHandlePermanent(h));
    if (!settings) return;
    ++shown;
    seen.open = view->IsSettingsWindowOpen() != FALSE;
    seen.pins = settings->Board().m_pin.GetPinButtonsEnabled();
    seen.network = settings->Board().m_network.GetEnableFlag();
    ::PostMessageW(h, WM_COMMAND, CPrefcraftFrame::kCancel, 0);
  });
  struct Case {
    int modem, online;
    BOOL pins, network;
  } cases[] = {{0, 0, TRUE, FALSE}, {1, 0, TRUE, TRUE}, {1, 1, FALSE, FALSE}};
  for (const Case& c : cases) {
    facade.SetModemIsConnectedOrNot(c.modem);
    facade.SetWirelessInternetConnectedOrNot(c.online);
    log.clear();
    view->SendMessage(WM_POPUP_MENU_SETTINGS, 0, 0);
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(seen.pins, c.pins) << c.modem << c.online;
    EXPECT_EQ(seen.network, c.network) << c.modem << c.online;
    EXPECT_FALSE(view->IsSettingsWindowOpen());
    bool finished = false;
    for (const CString& line : log) finished = finished || line.Find(u"[SETTINGS][STATE] Modal Finished.") >= 0;
    EXPECT_TRUE(finished);
  }
  EXPECT_EQ(shown, 3);
  // Closed while the program closes: counted as open, never a second one.
  facade.SetCloseMode(1);
  view->SendMessage(WM_POPUP_MENU_SETTINGS, 0, 0);
  EXPECT_TRUE(view->IsSettingsWindowOpen());
  view->SendMessage(WM_POPUP_MENU_SETTINGS, 0, 0);
  view->SendMessage(WM_REFRESH_SETTINGS, 0, 0);
  tav::PumpPendingMessages();
  EXPECT_EQ(shown, 4);
  facade.SetCloseMode(0);
  facade.SetWirelessInternetConnectedOrNot(0);
  view->DestroyWindow();

  // The view goes while the window runs (the program closes): the view is
  // not touched afterwards (the address sanitizer build watches it).
  view = new CDashpointView;
  ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &frame, AFX_IDW_PANE_FIRST,
                           nullptr));
  tav::SetModalDialogHook([&](HWND h) {
    if (!dynamic_cast<CPrefcraftFrame*>(CWnd::FromHandlePermanent(h))) return;
    view->DestroyWindow();
    ::PostMessageW(h, WM_COMMAND, CPrefcraftFrame::kCancel, 0);
  });
  HWND viewHandle = view->GetSafeHwnd();
  view->SendMessage(WM_POPUP_MENU_SETTINGS, 0, 0);
  EXPECT_FALSE(::IsWindow(viewHandle));
  tav::SetModalDialogHook(nullptr);
  TavSetDebugOutputHook(nullptr);
  AfxGetApp()->m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

// The phone-book button opens one phone-book window; pressed again it
// brings the same one forward, and the window's closing note frees the view
// to open a new one.
TEST_F(Skinned, PhoneBookButtonOpensOneWindowThatTellsTheViewWhenItCloses) {
  CBaseDialog::SetFadeSleep([](DWORD) {});
  FrameStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 257, 327, nullptr, nullptr));
  AfxGetApp()->m_pMainWnd = &frame;
  auto* view = new CDashpointView;
  ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &frame, AFX_IDW_PANE_FIRST,
                           nullptr));
  RoutelayAdapter facade;
  facade.SetModemIsConnectedOrNot(0);
  facade.SetUSIMIsInsertedOrNot(1);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_PHONEBOOK, BN_CLICKED), 0);
  auto* window = dynamic_cast<CContactrixFrame*>(view->GetPhoneBookWindow());
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->IsWindowVisible());
  view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_PHONEBOOK, BN_CLICKED), 0);
  EXPECT_EQ(view->GetPhoneBookWindow(), window);
  HWND hwnd = window->GetSafeHwnd();
  window->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(view->GetPhoneBookWindow(), nullptr);
  view->DestroyWindow();
  AfxGetApp()->m_pMainWnd = nullptr;
  frame.DestroyWindow();
  CBaseDialog::SetFadeSleep(nullptr);
}

// A chat request from a feature window opens one chat window for that
// partner; a second request reuses it with the new partner, and its closing
// note frees the view.
TEST_F(Skinned, ChatRequestOpensOneChatWindowForThePartner) {
  CBaseDialog::SetFadeSleep([](DWORD) {});
  FrameStandIn frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 257, 327, nullptr, nullptr));
  AfxGetApp()->m_pMainWnd = &frame;
  auto* view = new CDashpointView;
  ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &frame, AFX_IDW_PANE_FIRST,
                           nullptr));
  RoutelayAdapter facade;
  facade.SetModemIsConnectedOrNot(0);
  facade.SetUSIMIsInsertedOrNot(1);
  view->SendMessage(WM_START_DATA_CHATTING, (WPARAM)u"Anna", (LPARAM)u"0170-1234567");
  auto* window = dynamic_cast<CConvoviewFrame*>(view->GetChatWindow());
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(window->GetPartnerName(), CString(u"Anna"));
  EXPECT_EQ(window->GetPartnerNumber(), CString(u"01701234567"));
  view->SendMessage(WM_START_DATA_CHATTING, (WPARAM)u"Ben", (LPARAM)u"0171");
  EXPECT_EQ(view->GetChatWindow(), window);
  EXPECT_EQ(window->GetPartnerNumber(), CString(u"0171"));
  HWND hwnd = window->GetSafeHwnd();
  window->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(view->GetChatWindow(), nullptr);
  view->DestroyWindow();
  AfxGetApp()->m_pMainWnd = nullptr;
  frame.DestroyWindow();
  CBaseDialog::SetFadeSleep(nullptr);
}

// A contact sync run hands the frame lists to store and to remove; the frame
// changes the database and re-reads the contacts (a change made by another
// connection shows too), and passes over a missing list.
TEST_F(Skinned, FrameStoresAndRemovesTheContactsASyncRunHandsIt) {
  const std::string dir = tavtest::FreshDir("frame_sync_contacts");
  const CString file(tav::SystemPath(dir + "/CoreData.db").c_str());
  auto other = std::make_unique<CSQLEngine>();  // another connection to the file
  ASSERT_TRUE(other->OpenDataBase(file));
  {
    CSQLEngine engine;  // the program's engine (constructed last)
    ASSERT_TRUE(engine.OpenDataBase(file));
    HWND h = ::CreateWindowExW(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(h);
    CMainFrame frame;
    ASSERT_TRUE(frame.SubclassWindow(h));
    auto contact = [](LPCTSTR name, LPCTSTR cell) {
      CPhoneBookItem c;
      c.SetStoragePosition(STORAGE_POSITION_PC);
      c.SetGroupIndex(-1);
      c.SetName(name);
      c.SetCellPhoneNumber(cell);
      c.SetBirthDay(0, 0);
      return c;
    };
    auto names = [&] {
      std::vector<CString> out;
      CPhoneBookItemList* list = engine.GetCurrentPhoneBookItemList();
      for (POSITION p = list->GetHeadPosition(); p;) out.push_back(list->GetNext(p).GetName());
      return out;
    };

    CPhoneBookItemList got;
    got.AddTail(contact(u"Μαρία", u"6901"));
    got.AddTail(contact(u"李娜", u"139"));
    EXPECT_EQ(0, frame.SendMessage(WM_SAVE_OUTLOOK_CONTACTS, (WPARAM)&got, 0));
    EXPECT_EQ((std::vector<CString>{u"Μαρία", u"李娜"}), names());

    CPhoneBookItem third = contact(u"Olga", u"3");
    ASSERT_TRUE(other->InsertNewPhonebookItem(third));
    CPhoneBookItemList gone;
    gone.AddTail(engine.GetCurrentPhoneBookItemList()->GetHead());
    EXPECT_EQ(0, frame.SendMessage(WM_REMOVE_PB_ITEMS, (WPARAM)&gone, 0));
    EXPECT_EQ((std::vector<CString>{u"李娜", u"Olga"}), names());

    EXPECT_EQ(0, frame.SendMessage(WM_SAVE_OUTLOOK_CONTACTS, 0, 0));
    EXPECT_EQ(0, frame.SendMessage(WM_REMOVE_PB_ITEMS, 0, 0));
    EXPECT_EQ(2u, names().size());
    frame.UnsubclassWindow();
    ::DestroyWindow(h);
    engine.CloseDataBase();
  }
  other->CloseDataBase();
  other.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
