// The phone-book window on a real X server (Xvfb) with 1,000 contacts in
// SIM and PC groups, Latin, Greek and CJK names: one screenshot for each
// preview mode, the first with a contact photo. Each is checked for the
// tool bar's skin, rows drawn in the contact list, the group tree's text
// and what the preview pane shows in that mode.
#include <CommonFlagAdapter.h>
#include <gdiplus.h>
#include <tav/path.h>
#include <tav/user.h>

#include "BaseDialog.h"
#include "ContactrixFrame.h"
#include "GlobalFunction.h"
#include "ImageFixtures.h"
#include "MessageTable.h"
#include "ScreenshotSupport.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace shots;
using P = CPhoneBookItemPreviewContainer;

class Owner : public CWnd {
 public:
  BOOL Make() { return CreateEx(0, AfxRegisterWndClass(0), u"view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
};

// Pixels of a screen block that are neither white nor the page grey: ink.
int Ink(const Shot& shot, const CRect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = shot.At(x, y);
      n += c != CLR_INVALID && c != RGB(255, 255, 255) && c != RGB(0xEB, 0xEB, 0xEB);
    }
  return n;
}

// Pixels of a block of about this colour.
int Near(const Shot& shot, const CRect& r, COLORREF want) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = shot.At(x, y);
      n += abs(GetRValue(c) - GetRValue(want)) < 40 && abs(GetGValue(c) - GetGValue(want)) < 40 &&
           abs(GetBValue(c) - GetBValue(want)) < 40;
    }
  return n;
}

CRect ScreenRect(CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}

class PhoneBookScreenshot : public SkinnedXvfbTest {};

TEST_F(PhoneBookScreenshot, ThousandContactsInEachPreviewMode) {
  CBaseDialog::SetFadeSleep([](DWORD) {});
  Gdiplus::GdiplusStartupInput in;
  ULONG_PTR token = 0;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
  CommonFlagAdapter().SetModemIsConnectedOrNot(1);
  Owner view;
  ASSERT_TRUE(view.Make());

  // The photo: orange with a blue band, in the data folder's photo store.
  const std::string photos = tav::NativePath(CGlobalFunction::GetDataDir(TRUE) + u"PBPhoto");
  std::filesystem::create_directories(photos);
  auto bytes = tavtest::MakeBmp(200, 150, [](int, int y) { return y > 60 && y < 90 ? RGB(0, 60, 200) : RGB(240, 140, 0); });
  std::ofstream(photos + "/anna.bmp", std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());

  CList<CPBGroupItem, CPBGroupItem&> groups;
  const struct {
    _STORAGE_POSITION where;
    int number;
    const char16_t* name;
  } groupRows[] = {{STORAGE_POSITION_PC, 1, u"Family"},
                   {STORAGE_POSITION_PC, 2, u"Φίλοι"},
                   {STORAGE_POSITION_PC, 3, u"同事"},
                   {STORAGE_POSITION_USIM, 1, u"Work"},
                   {STORAGE_POSITION_USIM, 2, u"Οικογένεια"}};
  for (const auto& g : groupRows) {
    CPBGroupItem item;
    item.SetGroupStoragePosition(g.where);
    item.SetGroupIndex(g.number);
    item.SetGroupName(g.name);
    groups.AddTail(item);
  }
  const char16_t* first[] = {u"Anna", u"Γιώργος", u"王", u"Zoë", u"Μαρία", u"李", u"Jürgen", u"Ελένη", u"張"};
  const char16_t* last[] = {u"Schmidt", u"Παπαδόπουλος", u"小明", u"Ångström", u"Κωνσταντίνου", u"美玲"};
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  for (int i = 0; i < 1000; ++i) {
    CPhoneBookItem c;
    CString name, number;
    name.Format(u"%s %s %03d", first[i % 9], last[i % 6], i);
    number.Format(u"+30694%07d", i);
    c.SetName(name);
    c.SetCellPhoneNumber(number);
    const bool sim = i % 4 == 0;
    c.SetStoragePosition(sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
    c.SetGroupIndex(sim ? (i % 3 == 0 ? -3 : i % 3) : (i % 5 == 0 ? -2 : i % 5 % 4));
    c.SetBirthDay(0, 0);
    if (i == 1) {
      c.SetName(u"Anna Berg");
      c.SetEmail(u"anna@example.org");
      c.SetOfficeNumber(u"030123456");
      c.SetMemo(u"Met at the fair\nCall after six");
      c.SetBirthDay(5, 17);
      c.SetPictureName(u"anna.bmp");
      c.SetGroupIndex(1);
    }
    contacts.AddTail(c);
  }

  auto* frame = new CContactrixFrame(&view);
  ASSERT_TRUE(frame->Create(CContactrixFrame::IDD, CWnd::FromHandle(::GetDesktopWindow())));
  frame->SetAllXMLPhoneBookListPointer(&contacts);
  frame->SetAllXMLPBGroupListPointer(&groups);
  frame->SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  const DWORD start = ::GetTickCount();
  tav::PumpMessagesUntil([&] { return ::GetTickCount() - start >= 700; }, 800);
  ASSERT_EQ(frame->ListPane().List().GetItemCount(), 1000);

  auto shoot = [&](const char* name) {
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    tav::PumpPendingMessages();
    return std::make_unique<Shot>(Server(), name);
  };
  auto common = [&](const Shot& shot) {
    // The tool bar's tiled band between the buttons and the search box.
    Skin band(11080);
    CRect bar = ScreenRect(frame->ToolBar());
    EXPECT_EQ(CompareBlock(shot, bar.left + 580, bar.top, band, 0, 0, 1, band.h,
                           [&](int, int) { return CLR_INVALID; }, "tool bar band"),
              0);
    // Names in the list and the group tree.
    CRect list = ScreenRect(frame->ListPane().List());
    EXPECT_GT(Ink(shot, CRect(list.left + 24, list.top, list.right - 20, list.top + 200)), 400);
    CRect tree = ScreenRect(frame->TreePane().Tree());
    EXPECT_GT(Ink(shot, CRect(tree.left, tree.top, tree.right, tree.top + 150)), 400);
  };

  // Mode 0: a PC contact with its photo.
  frame->ListPane().List().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  tav::PumpPendingMessages();
  ASSERT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_VIEW_PC);
  ASSERT_EQ(frame->PreviewPane().GetPhotoName(), CString(u"anna.bmp"));
  {
    auto shot = shoot("phonebook_view_pc");
    ASSERT_TRUE(shot->ok());
    common(*shot);
    CRect photo = ScreenRect(*frame->PreviewPane().GetDlgItem(P::IDC_PHOTO));
    EXPECT_GT(Near(*shot, photo, RGB(240, 140, 0)), 3000);
    EXPECT_GT(Near(*shot, photo, RGB(0, 60, 200)), 1000);
    CRect memo = ScreenRect(*frame->PreviewPane().GetDlgItem(P::IDC_NAME_TEXT + 8));
    EXPECT_GT(Ink(*shot, memo), 50);
  }
  // Mode 1: a SIM contact, the placeholder instead of a photo.
  frame->ListPane().List().SetAllItemsUnSelected();
  frame->ListPane().List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  tav::PumpPendingMessages();
  ASSERT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_VIEW_USIM);
  {
    auto shot = shoot("phonebook_view_sim");
    ASSERT_TRUE(shot->ok());
    common(*shot);
    CRect photo = ScreenRect(*frame->PreviewPane().GetDlgItem(P::IDC_PHOTO));
    EXPECT_EQ(Near(*shot, photo, RGB(240, 140, 0)), 0);
    Skin placeholder(11202);
    EXPECT_EQ(CompareBlock(*shot, photo.left, photo.top, placeholder, 0, 0, placeholder.w, placeholder.h,
                           [&](int, int) { return CLR_INVALID; }, "photo placeholder"),
              0);
  }
  // Mode 3: editing that SIM contact.
  frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_SECOND_BUTTON, 0);
  ASSERT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_USIM);
  {
    auto shot = shoot("phonebook_edit_sim");
    ASSERT_TRUE(shot->ok());
    CRect name = ScreenRect(*frame->PreviewPane().GetDlgItem(P::IDC_NAME));
    EXPECT_GT(Ink(*shot, name), 40);
    CRect ok = ScreenRect(frame->FirstButton());
    EXPECT_GT(Ink(*shot, ok), 100);
  }
  // Cancel: the name was cut to the SIM's length, so the pane asks first.
  tav::SetMessageBoxHook([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDYES; });
  frame->SendMessage(WM_COMMAND, CContactrixFrame::IDC_SECOND_BUTTON, 0);
  tav::SetMessageBoxHook(nullptr);
  // Mode 2: a new contact in the Greek PC group.
  frame->TreePane().SelectFolderNow(10002);
  frame->SendMessage(WM_ADD_NEW_PB_ITEM, 0, 0);
  ASSERT_EQ(frame->PreviewPane().GetCurrentMode(), PB_PREVIEW_EDIT_PC);
  frame->PreviewPane().GetDlgItem(P::IDC_NAME)->SetWindowText(u"Νίκος 王");
  frame->PreviewPane().GetDlgItem(P::IDC_MEMO)->SetWindowText(u"Line one\r\nLine two");
  {
    auto shot = shoot("phonebook_edit_pc");
    ASSERT_TRUE(shot->ok());
    common(*shot);
    CRect memo = ScreenRect(*frame->PreviewPane().GetDlgItem(P::IDC_MEMO));
    EXPECT_GT(Ink(*shot, memo), 60);
    CRect add = ScreenRect(*frame->PreviewPane().GetDlgItem(P::IDC_ADD_PHOTO));
    EXPECT_TRUE(frame->PreviewPane().GetDlgItem(P::IDC_ADD_PHOTO)->IsWindowVisible());
    EXPECT_GT(Ink(*shot, add), 50);
  }
  frame->DestroyWindow();
  view.DestroyWindow();
  CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace
