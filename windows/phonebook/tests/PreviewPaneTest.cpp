// The contact preview pane on its own, under a stand-in frame that records
// what the pane asks of it: which controls each of the four modes shows, the
// layout rows, the photo fit and the photo names that are refused, the
// storage switch with its roll-back, the birthday day list, the Tab chains,
// the memo's line ends, the SIM limits and the checks behind OK.
#include <CommonFlagAdapter.h>
#include <gdiplus.h>
#include <tav/path.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "ImageFixtures.h"
#include "MessageTable.h"
#include "PhoneBookItemPreviewContainer.h"
#include "RecordingParent.h"
#include "ShippedResources.h"

#include <filesystem>
#include <fstream>

namespace {

using P = CPhoneBookItemPreviewContainer;

// The fixture needs a CWinApp object because SetUp publishes the recording frame as its
// m_pMainWnd.
class App : public CWinApp {
 public:
  App() : CWinApp(_T("Dashpoint")) {}
};

// Puts a pane under a recording frame and lets each test steer the surroundings through answer,
// modemAnswer and storageInfo. The hooks read these members when a question or message arrives, so
// a test can change them halfway through and the next call sees the new value.
class PreviewTest : public ::testing::Test {
 protected:
  // Resources, GDI+, the hooks and the group list are ready before the pane is created. A failed
  // ASSERT leaves SetUp at once, so TearDown has to cope with a frame that has no window.
  void SetUp() override {
    ASSERT_TRUE(resources.Load()) << "Resource.dll of the build is missing";
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
    // Keeps the text of each message box in questions and returns answer instead of waiting for a
    // user.
    tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) -> int {
      questions.push_back(CString(text));
      return answer;
    });
    // The first limit, 6, is the one the storage test meets when "Anna Berg" is cut to "Anna B".
    CGlobalFunction::SetUSIMFieldLimitValue(6, 8, 0, 10, 0);
    frame.answer = [this](UINT msg, WPARAM, LPARAM l) -> LRESULT {
      if (msg == WM_CHECK_MODEM_STATUS) return modemAnswer;
      if (msg == WM_GET_STORAGE_INFO) return storageInfo;
      return 0;
    };
    ASSERT_TRUE(frame.Make(0, 0, 400, 520, u"frame"));
    app.m_pMainWnd = &frame;
    auto add = [&](_STORAGE_POSITION where, int index, const WCHAR* name) {
      CPBGroupItem g;
      g.SetGroupStoragePosition(where);
      g.SetGroupIndex(index);
      g.SetGroupName(name);
      // The list stores a copy, so the local g may go out of scope.
      groups.AddTail(g);
    };
    add(STORAGE_POSITION_PC, 1, u"Family");
    add(STORAGE_POSITION_USIM, 2, u"Φίλοι");
    pane.SetAllPBGroupItemPointer(&groups);
    ASSERT_TRUE(pane.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 385, 470), &frame, 5155));
    photoDir = tav::NativePath(CGlobalFunction::GetDataDir(TRUE) + u"PBPhoto");
    std::filesystem::create_directories(photoDir);
  }
  // Destroying the frame also destroys the pane's window, its child, and this comes before GDI+ is
  // shut down. The message box hook captures this fixture and must not outlive it. E-mail support
  // is static state, so it is set back to 1 for the tests that follow one that cleared it.
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    tav::SetMessageBoxHook(nullptr);
    Gdiplus::GdiplusShutdown(token);
    CGlobalFunction::SetEmailSupport(1);
  }
  // Reads the control's own WS_VISIBLE style. IsWindowVisible would also depend on the parents,
  // which say nothing about the pane's choice for its mode. A missing control counts as hidden.
  bool Shown(UINT id) {
    CWnd* w = pane.GetDlgItem(id);
    return w && (w->GetStyle() & WS_VISIBLE);
  }
  // A CStaticEx hands out its text through GetString, other controls through their window text. An
  // id without a control gives an empty string.
  CString TextOf(UINT id) {
    CString s;
    if (auto* st = dynamic_cast<CStaticEx*>(pane.GetDlgItem(id))) st->GetString(s);
    else if (CWnd* w = pane.GetDlgItem(id)) w->GetWindowText(s);
    return s;
  }
  void Type(UINT id, LPCTSTR text) { pane.GetDlgItem(id)->SetWindowText(text); }
  CComboBox& Combo(UINT id) { return *static_cast<CComboBox*>(pane.GetDlgItem(id)); }
  // SetCurSel sends no CBN_SELCHANGE, so the notification is sent by hand to run the pane's
  // handler. Tests that call SetCurSel directly move the selection without that handler.
  void Choose(UINT id, int entry) {
    Combo(id).SetCurSel(entry);
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)Combo(id).GetSafeHwnd());
  }
  // Converts from screen to the pane's client coordinates, so the expected places do not depend on
  // where the frame stands.
  CRect PlaceOf(UINT id) {
    CRect r;
    pane.GetDlgItem(id)->GetWindowRect(&r);
    pane.ScreenToClient(&r);
    return r;
  }
  // Columns alternate between blue and red, so no pixel of the picture is white and it can be told
  // from the white area around it.
  void WriteBmp(const std::string& name, int w, int h) {
    auto bytes = tavtest::MakeBmp(w, h, [](int x, int) { return x % 2 ? RGB(200, 0, 0) : RGB(0, 0, 200); });
    std::ofstream(photoDir + "/" + name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
  }
  // The number for IDC_OTHER and the picture name stay unset. The memo holds a bare line feed on
  // purpose, because the pane has to convert it for display and back again.
  static CPhoneBookItem Contact(_STORAGE_POSITION storage, int group) {
    CPhoneBookItem c;
    c.SetStoragePosition(storage);
    c.SetGroupIndex(group);
    c.SetName(u"Anna Berg");
    c.SetCellPhoneNumber(u"0170111");
    c.SetOfficeNumber(u"030222");
    c.SetHomeNumber(u"030333");
    c.SetFaxNumber(u"030444");
    c.SetEmail(u"anna@example.org");
    c.SetMemo(u"first\nsecond");
    c.SetBirthDay(2, 14);
    return c;
  }

  tavtest::ShippedResources resources;
  App app;
  ULONG_PTR token = 0;
  tavtest::RecordingParent frame;
  CList<CPBGroupItem, CPBGroupItem&> groups;
  // Declared after frame and groups and therefore destroyed before them; the pane was given a
  // pointer to groups.
  P pane;
  std::string photoDir;
  std::vector<CString> questions;
  int answer = IDYES;
  LRESULT modemAnswer = 1;
  // The low word is the SIM's capacity, the high word the room left on it. With 0 in the high word
  // the pane refuses the switch to the SIM, with 3 it accepts.
  LRESULT storageInfo = MAKELONG(250, 20);
};

TEST_F(PreviewTest, EachModeShowsItsControls) {
  const UINT edits[] = {P::IDC_NAME, P::IDC_CELL, P::IDC_OFFICE, P::IDC_HOME, P::IDC_OTHER, P::IDC_FAX,
                        P::IDC_EMAIL, P::IDC_MEMO, P::IDC_STORAGE, P::IDC_GROUP, P::IDC_MONTH, P::IDC_DAY};
  // Per mode 0..3: which of the edits and lists show.
  const bool editShown[4][12] = {{}, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0}};
  // Value texts name, cell, office, home, other, fax, e-mail, birthday, memo.
  const bool textShown[4][9] = {{1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 1, 0, 0}, {}, {}};
  // Labels name, cell, office, home, other, fax, e-mail, birthday, memo, storage, group.
  const bool labelShown[4][11] = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
                                  {1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0},
                                  {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  {1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1}};
  const UINT titles[4] = {354, 354, 355, 355};
  const CPhoneBookItem c = Contact(STORAGE_POSITION_PC, -2);
  // Mode 0 comes last so that it is entered from SIM editing and has to bring back what the modes
  // before it had hidden.
  for (int mode : {1, 2, 3, 0}) {
    SCOPED_TRACE(mode);
    pane.SetPhoneBookPreviewMode(mode);
    pane.SetPhoneBookItem(&c);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Shown(edits[i]), editShown[mode][i]) << edits[i];
    // Relies on consecutive ids: IDC_NAME_TEXT + 6 is the e-mail text and + 8 the memo, in the
    // order of the table's columns. The labels are counted from IDC_FIRST_LABEL in the same way.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Shown(P::IDC_NAME_TEXT + i), textShown[mode][i]) << i;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Shown(P::IDC_FIRST_LABEL + i), labelShown[mode][i]) << i;
    EXPECT_EQ(TextOf(P::IDC_TITLE), CGlobalFunction::GetStringFromResource(titles[mode]));
    EXPECT_TRUE(Shown(P::IDC_HEADING1) && Shown(P::IDC_HEADING2) && Shown(P::IDC_PHOTO));
    EXPECT_EQ(Shown(P::IDC_ADD_PHOTO), mode == 2);
    EXPECT_FALSE(Shown(P::IDC_REMOVE_PHOTO));
  }
  // Each change of mode told the frame whether editing began.
  std::vector<WPARAM> reports;
  for (auto& s : frame.Of(WM_NOTIFY_PB_EDIT_MODE)) reports.push_back(s.wParam);
  // One report for each switch, in the order 1, 2, 3, 0: wParam is 0 for the two viewing modes and
  // 1 for the two editing modes.
  EXPECT_EQ(reports, (std::vector<WPARAM>{0, 1, 1, 0}));
}

// Columns hang on the photo's width and rows on its height. With a photo of 170 x 118, X is 170 +
// 68 = 238, and the cell number's edit starts at (238, 118 + 43 + 26 = 187).
TEST_F(PreviewTest, RowsOfViewingAndEditing) {
  const CSize P0(170, 118);
  const int X = P0.cx + 68;
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_VIEW_PC);
  // Lays the pane out before the first measurement. The later switches are measured without this
  // call, so SetPhoneBookPreviewMode must place the controls by itself.
  pane.RefreshWnd();
  EXPECT_EQ(PlaceOf(P::IDC_PHOTO), CRect(CPoint(15, 38), P0));
  EXPECT_EQ(PlaceOf(P::IDC_NAME_TEXT).TopLeft(), CPoint(X - 35, 57));
  EXPECT_EQ(PlaceOf(P::IDC_NAME_TEXT + 1).TopLeft(), CPoint(X - 11, P0.cy + 67));
  EXPECT_EQ(PlaceOf(P::IDC_NAME_TEXT + 8), CRect(CPoint(X - 11, P0.cy + 67 + 174), CSize(117, 40)));
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_VIEW_USIM);
  // The SIM view has fewer rows, and its e-mail text sits at 118 + 67 + 167 = 352.
  EXPECT_EQ(PlaceOf(P::IDC_NAME_TEXT + 6).top, P0.cy + 67 + 167);
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_EDIT_PC);
  EXPECT_EQ(PlaceOf(P::IDC_CELL), CRect(CPoint(X, P0.cy + 43 + 26), CSize(108, 15)));
  EXPECT_EQ(PlaceOf(P::IDC_MEMO), CRect(CPoint(X - 4, P0.cy + 43 + 218), CSize(120, 28)));
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_EDIT_USIM);
  EXPECT_EQ(PlaceOf(P::IDC_CELL).Width(), 110);
  EXPECT_EQ(PlaceOf(P::IDC_EMAIL).top, P0.cy + 43 + 180);
}

TEST_F(PreviewTest, ViewingShowsFieldsMemoLinesAndBirthday) {
  const CPhoneBookItem c = Contact(STORAGE_POSITION_PC, -2);
  pane.SetPhoneBookItem(&c);
  EXPECT_EQ(TextOf(P::IDC_NAME_TEXT), CString(u"Anna Berg"));
  EXPECT_EQ(TextOf(P::IDC_NAME_TEXT + 8), CString(u"first\r\nsecond"));
  CString birthday;
  // The day is padded to two places, so a 5 would appear with a blank before it; 14 fills both.
  birthday.Format(u"%3s, %2d", (LPCTSTR)CGlobalFunction::GetStringFromResource(583), 14);
  EXPECT_EQ(TextOf(P::IDC_NAME_TEXT + 7), birthday);
  CPhoneBookItem noBirthday = c;
  // Month 0 and day 0 stand for no birthday, which must show as an empty text and not as a
  // formatted zero.
  noBirthday.SetBirthDay(0, 0);
  pane.SetPhoneBookItem(&noBirthday);
  EXPECT_TRUE(TextOf(P::IDC_NAME_TEXT + 7).IsEmpty());
  // Editing keeps line feeds inside and shows CR LF.
  pane.SecondButtonClicked();
  EXPECT_EQ(TextOf(P::IDC_MEMO), CString(u"first\r\nsecond"));
  CPhoneBookItem read;
  pane.GetCurrentEditingPBItem(read);
  // The edit control holds CR LF, yet the item read back has the bare line feed again, so editing
  // does not change a memo that was left alone.
  EXPECT_EQ(CString(read.GetMemo()), CString(u"first\nsecond"));
  // The second button is enabled while a contact is set and disabled once the contact is null.
  EXPECT_EQ(frame.Of(WM_ENABLE_SECOND_BUTTON).back().wParam, 1u);
  pane.SetPhoneBookItem(nullptr);
  EXPECT_EQ(frame.Of(WM_ENABLE_SECOND_BUTTON).back().wParam, 0u);
}

// The picture may take up to 164 x 110 inside the 170 x 118 control. Larger pictures shrink with
// their proportions kept: 328 x 110 is halved by its width to 164 x 55, and 100 x 220 by its
// height to 50 x 110. A 100 x 100 picture already fits and is not enlarged.
TEST_F(PreviewTest, PhotosFitTheFrameAndOnlyNamesInThePhotoFolderOpen) {
  WriteBmp("wide.bmp", 328, 110);
  WriteBmp("tall.bmp", 100, 220);
  WriteBmp("AnnaMaria.bmp", 100, 100);
  EXPECT_EQ(pane.SetPhoto(u"wide.bmp"), 1);
  EXPECT_EQ(pane.GetFittedPhotoSize(), CSize(164, 55));
  EXPECT_EQ(pane.SetPhoto(u"tall.bmp"), 1);
  EXPECT_EQ(pane.GetFittedPhotoSize(), CSize(50, 110));
  // The file is looked up without blanks; the name keeps them.
  EXPECT_EQ(pane.SetPhoto(u"Anna Maria.bmp"), 1);
  EXPECT_EQ(pane.GetFittedPhotoSize(), CSize(100, 100));
  EXPECT_EQ(pane.GetPhotoName(), CString(u"Anna Maria.bmp"));
  // The picture is framed in grey and centred.
  HDC dc = ::GetDC(pane.GetDlgItem(P::IDC_PHOTO)->GetSafeHwnd());
  pane.GetDlgItem(P::IDC_PHOTO)->UpdateWindow();
  EXPECT_EQ(::GetPixel(dc, 0, 60), RGB(209, 209, 209));
  // (85, 59) is the middle of the 170 x 118 control. The picture is 100 wide and starts at (170 -
  // 100) / 2 = 35, so x = 20 in the next check lies beside it and must be white.
  EXPECT_NE(::GetPixel(dc, 85, 59), RGB(255, 255, 255));
  EXPECT_EQ(::GetPixel(dc, 20, 59), RGB(255, 255, 255));
  ::ReleaseDC(pane.GetDlgItem(P::IDC_PHOTO)->GetSafeHwnd(), dc);

  // A stored name that leads out of the photo folder is never opened.
  std::filesystem::path outside = std::filesystem::path(photoDir).parent_path() / "outside.bmp";
  // A readable bitmap really lies at the target, so an empty result comes from refusing the name
  // and not from a failed load.
  auto bytes = tavtest::MakeBmp(40, 40, [](int, int) { return RGB(0, 200, 0); });
  std::ofstream(outside, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
  // Covers both kinds of slash, and a path that first goes down into a folder and then climbs two
  // levels.
  for (const char16_t* name : {u"../outside.bmp", u"..\\outside.bmp", u"sub/../../outside.bmp"}) {
    EXPECT_EQ(pane.SetPhoto(name), 0) << CStringA(name).GetString();
    // A refused name also clears the photo set before it, so no earlier picture stays with the
    // wrong contact.
    EXPECT_TRUE(pane.GetPhotoName().IsEmpty());
    EXPECT_EQ(pane.GetFittedPhotoSize(), CSize(0, 0));
  }
  // A file that cannot be read leaves the frame empty.
  EXPECT_EQ(pane.SetPhoto(u"missing.bmp"), 1);
  // The result 1 means that the name was accepted, not that a picture was loaded; the fitted size
  // of 0 x 0 tells that nothing could be shown.
  EXPECT_EQ(pane.GetFittedPhotoSize(), CSize(0, 0));
  EXPECT_EQ(pane.SetPhoto(nullptr), 0);
}

TEST_F(PreviewTest, StorageSwitchChecksTheModemAndTheSimsRoomAndRollsBack) {
  WriteBmp("anna.bmp", 60, 60);
  CPhoneBookItem c = Contact(STORAGE_POSITION_PC, 1);
  c.SetPictureName(u"anna.bmp");
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_VIEW_PC);
  pane.SetPhoneBookItem(&c);
  pane.SecondButtonClicked();
  ASSERT_EQ(pane.GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  // Each group entry carries its group index as item data, here the 1 of "Family", so the entry's
  // position need not match the index.
  EXPECT_EQ(Combo(P::IDC_GROUP).GetItemData(Combo(P::IDC_GROUP).GetCurSel()), 1u);
  EXPECT_EQ(pane.GetPhotoName(), CString(u"anna.bmp"));

  // No modem: SIM stays chosen, the frame has told the user.
  modemAnswer = 0;
  // Entry 0 of the storage list is the PC and entry 1 the SIM.
  Choose(P::IDC_STORAGE, 1);
  EXPECT_EQ(pane.GetCurrentMode(), PB_PREVIEW_EDIT_USIM);
  EXPECT_EQ(pane.GetCurrentSelectedStoragePosition(), 1);
  Choose(P::IDC_STORAGE, 0);
  EXPECT_EQ(pane.GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  // The PC photo has to survive a visit to SIM editing, where no photo name is kept, so that
  // switching back restores it.
  EXPECT_EQ(pane.GetPhotoName(), CString(u"anna.bmp"));
  // A full SIM: back to PC editing with PC chosen, the frame is told the capacity.
  modemAnswer = 1;
  storageInfo = MAKELONG(250, 0);
  Choose(P::IDC_STORAGE, 1);
  EXPECT_EQ(pane.GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  EXPECT_EQ(pane.GetCurrentSelectedStoragePosition(), 0);
  ASSERT_FALSE(frame.Of(WM_NOTIFY_LIMITED_USIM_COUNT).empty());
  // 250 is the low word of storageInfo, passed on as the capacity.
  EXPECT_EQ(frame.Of(WM_NOTIFY_LIMITED_USIM_COUNT).back().wParam, 250u);
  // Room on the SIM: the SIM's groups, no photo, the name cut to its limit.
  storageInfo = MAKELONG(250, 3);
  Choose(P::IDC_STORAGE, 1);
  EXPECT_EQ(pane.GetCurrentMode(), PB_PREVIEW_EDIT_USIM);
  // The list holds one leading entry and the single SIM group; "Family" belongs to the PC and must
  // be gone.
  EXPECT_EQ(Combo(P::IDC_GROUP).GetCount(), 2);
  EXPECT_EQ(Combo(P::IDC_GROUP).GetCurSel(), 0);
  EXPECT_TRUE(pane.GetPhotoName().IsEmpty());
  EXPECT_EQ(TextOf(P::IDC_NAME), CString(u"Anna B"));
  CPhoneBookItem read;
  pane.GetCurrentEditingPBItem(read);
  EXPECT_EQ(read.GetStoragePosition(), STORAGE_POSITION_USIM);
  // -3 is the group index read back when the leading entry of the SIM's list is selected.
  EXPECT_EQ(read.GetGroupIndex(), -3);
  // And back to the PC: its photo again.
  Choose(P::IDC_STORAGE, 0);
  EXPECT_EQ(pane.GetPhotoName(), CString(u"anna.bmp"));
}

// The contact does carry an office number and an e-mail address, so the empty edits show that the
// pane dropped them. Support is switched off before editing begins, and TearDown switches it on
// again.
TEST_F(PreviewTest, SimEditingWithoutEmailSupportEmptiesAndDisablesOfficeAndEmail) {
  CGlobalFunction::SetEmailSupport(0);
  CPhoneBookItem c = Contact(STORAGE_POSITION_USIM, -3);
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_VIEW_USIM);
  pane.SetPhoneBookItem(&c);
  pane.SecondButtonClicked();
  ASSERT_EQ(pane.GetCurrentMode(), PB_PREVIEW_EDIT_USIM);
  EXPECT_TRUE(TextOf(P::IDC_OFFICE).IsEmpty());
  EXPECT_TRUE(TextOf(P::IDC_EMAIL).IsEmpty());
  EXPECT_FALSE(pane.GetDlgItem(P::IDC_OFFICE)->IsWindowEnabled());
  EXPECT_FALSE(pane.GetDlgItem(P::IDC_EMAIL)->IsWindowEnabled());
}

// Entry 0 is no day, so an entry's position equals its day. February offers 29 days, as a birthday
// has no year, which makes 30 entries. Day 31 does not exist there and the selection falls back to
// 0, while day 29 is kept when April extends the list to 31 entries.
TEST_F(PreviewTest, FebruaryShortensTheDayList) {
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_EDIT_PC);
  Choose(P::IDC_MONTH, 1);
  Combo(P::IDC_DAY).SetCurSel(30);
  Choose(P::IDC_MONTH, 2);
  EXPECT_EQ(Combo(P::IDC_DAY).GetCount(), 30);
  EXPECT_EQ(Combo(P::IDC_DAY).GetCurSel(), 0);
  Combo(P::IDC_DAY).SetCurSel(29);
  Choose(P::IDC_MONTH, 4);
  EXPECT_EQ(Combo(P::IDC_DAY).GetCount(), 31);
  EXPECT_EQ(Combo(P::IDC_DAY).GetCurSel(), 29);
}

TEST_F(PreviewTest, TabChainsFollowTheStorage) {
  // Focuses a control, hands the pane a Tab key press and returns the id of the control that has
  // the focus afterwards.
  auto next = [&](UINT from, bool back) {
    pane.GetDlgItem(from)->SetFocus();
    MSG m{pane.GetDlgItem(from)->GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    if (back) {
      // Shift is injected as a key and pumped before the Tab is translated, so that the key state
      // already shows it as held. It is released again below, or later calls would run backwards
      // too.
      tav::InjectKey(VK_SHIFT, true);
      tav::PumpPendingMessages();
    }
    EXPECT_TRUE(pane.PreTranslateMessage(&m));
    if (back) {
      tav::InjectKey(VK_SHIFT, false);
      tav::PumpPendingMessages();
    }
    CWnd* focus = CWnd::GetFocus();
    int id = focus ? focus->GetDlgCtrlID() : 0;
    // The focus may sit in a window inside a control, such as the edit of a combo box. The id of
    // the pane's own child is reported in that case.
    if (focus && focus->GetParent() && focus->GetParent()->GetParent() == &pane) id = focus->GetParent()->GetDlgCtrlID();
    return (UINT)id;
  };
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_EDIT_PC);
  EXPECT_EQ(next(P::IDC_NAME, false), (UINT)P::IDC_STORAGE);
  EXPECT_EQ(next(P::IDC_FAX, false), (UINT)P::IDC_GROUP);
  EXPECT_EQ(next(P::IDC_MEMO, false), (UINT)P::IDC_NAME);
  // Brings the storage list in step with the mode set next; SetCurSel alone does not start the
  // storage switch.
  Combo(P::IDC_STORAGE).SetCurSel(1);
  pane.SetPhoneBookPreviewMode(PB_PREVIEW_EDIT_USIM);
  EXPECT_EQ(next(P::IDC_EMAIL, false), (UINT)P::IDC_NAME);
  EXPECT_EQ(next(P::IDC_NAME, true), (UINT)P::IDC_EMAIL);
  EXPECT_EQ(next(P::IDC_OFFICE, false), (UINT)P::IDC_GROUP);
}

TEST_F(PreviewTest, OkReportsWhyAnEditCannotBeStored) {
  CPhoneBookItem c = Contact(STORAGE_POSITION_PC, -2);
  pane.SetPhoneBookItem(&c);
  pane.SecondButtonClicked();
  // Reasons sent with WM_PB_NOT_MODIFIED: 0 nothing changed, 1 no name, 2 neither a number nor an
  // e-mail address, 3 a malformed address, here one without a dot after the @. The last two cases
  // show that a fax number or an address alone is enough to store the contact.
  struct Case {
    const char16_t *name, *cell, *office, *home, *fax, *mail;
    UINT message;
    WPARAM reason;
  } cases[] = {
      {u"Anna Berg", u"0170111", u"030222", u"030333", u"030444", u"anna@example.org", WM_PB_NOT_MODIFIED, 0},
      {u"", u"0170111", u"030222", u"030333", u"030444", u"anna@example.org", WM_PB_NOT_MODIFIED, 1},
      {u"Anna", u"", u"", u"", u"", u"", WM_PB_NOT_MODIFIED, 2},
      {u"Anna", u"", u"", u"", u"", u"anna@nodot", WM_PB_NOT_MODIFIED, 3},
      {u"Anna", u"", u"", u"", u"0304", u"", WM_MODIFY_PB_ITEM, 0},
      {u"Anna", u"", u"", u"", u"", u"anna@example.org", WM_MODIFY_PB_ITEM, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(CStringA(k.name).GetString());
    // Starts editing anew, so a case does not depend on how the previous OK left the pane.
    pane.SetModifiicationMode();
    Type(P::IDC_NAME, k.name);
    Type(P::IDC_CELL, k.cell);
    Type(P::IDC_OFFICE, k.office);
    Type(P::IDC_HOME, k.home);
    Type(P::IDC_FAX, k.fax);
    Type(P::IDC_EMAIL, k.mail);
    // Cleared after typing, so that messages caused by filling the edits are not taken for the
    // answer to OK.
    frame.Clear();
    pane.FirstButtonClicked();
    ASSERT_FALSE(frame.sent.empty());
    EXPECT_EQ(frame.sent.back().msg, k.message);
    EXPECT_EQ(frame.sent.back().wParam, k.reason);
  }
  // Cancel with changes asks first; No keeps the entry.
  pane.SetModifiicationMode();
  Type(P::IDC_NAME, u"Changed");
  answer = IDNO;
  pane.SecondButtonClicked();
  EXPECT_EQ(pane.GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  // The count covers the whole test, so it also proves that none of the cases above opened a
  // message box.
  EXPECT_EQ(questions.size(), 1u);
  answer = IDYES;
  pane.SecondButtonClicked();
  EXPECT_EQ(pane.GetCurrentMode(), PB_PREVIEW_VIEW_PC);
  EXPECT_EQ(TextOf(P::IDC_NAME_TEXT), CString(u"Anna Berg"));
}

// The pane from SetUp was created before the language changed and serves as the counterexample. A
// second pane created under Korean must start its name edit in native mode but leave the e-mail
// edit alone.
TEST_F(PreviewTest, KoreanNamesStartInTheNativeInputMode) {
  auto status = [](CWnd* edit) {
    DWORD conversion = 0, sentence = 0;
    HIMC himc = ::ImmGetContext(edit->GetSafeHwnd());
    ::ImmGetConversionStatus(himc, &conversion, &sentence);
    ::ImmReleaseContext(edit->GetSafeHwnd(), himc);
    return conversion;
  };
  EXPECT_NE(status(pane.GetDlgItem(P::IDC_NAME)), (DWORD)IME_CMODE_NATIVE);
  const _LANGUAGE_ID_FOR_RESOURCE before = CGlobalFunction::GetLanguageResouceID();
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(nullptr, LANGUAGE_ID_KOREAN);
  P korean;
  ASSERT_TRUE(korean.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 385, 470), &frame, 5156));
  EXPECT_EQ(status(korean.GetDlgItem(P::IDC_NAME)), (DWORD)IME_CMODE_NATIVE);
  EXPECT_NE(status(korean.GetDlgItem(P::IDC_EMAIL)), (DWORD)IME_CMODE_NATIVE);
  // The language is static state, so the former one is put back for later tests.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(nullptr, before);
}

}  // namespace
