// The contact dialogs on a real X server (Xvfb): the contact picker, the
// group picker, the save-as-contact dialog, the CSV field mapping and the
// progress box side by side, with Latin, Greek and CJK contact data. The
// screenshot is checked for the skin's caption band, the picker's row icons
// and text drawn in the lists, trees and fields.
#include "AddToPhoneBookDialog.h"
#include "ImportCSVFileLoadingDlg.h"
#include "ImportFiledMapDlg.h"
#include "PBSelectDlg.h"
#include "SelectGroupDlgs.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ScreenshotSupport.h"

#include <cstdio>

namespace {

using namespace shots;

class Owner : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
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

CRect ScreenRect(CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}

class ContactDialogsScreenshot : public SkinnedXvfbTest {};

TEST_F(ContactDialogsScreenshot, TheDialogsShowTheirContactsInTheSkin) {
  CBaseDialog::SetFadeSleep([](DWORD) {});
  Owner owner;
  ASSERT_TRUE(owner.Make());

  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
  struct C {
    const char16_t* name;
    const char16_t* number;
    _STORAGE_POSITION where;
  } people[] = {{u"Anna Schmidt", u"01701234567", STORAGE_POSITION_PC},
                {u"Γιώργος Παπαδόπουλος", u"+306912345678", STORAGE_POSITION_USIM},
                {u"李小龍", u"13800138000", STORAGE_POSITION_PC},
                {u"Zoë Ångström", u"", STORAGE_POSITION_USIM}};
  for (const C& p : people) {
    CPhoneBookItem c;
    c.SetName(p.name);
    c.SetCellPhoneNumber(p.number);
    c.SetStoragePosition(p.where);
    contacts.AddTail(c);
  }
  CList<CPBGroupItem, CPBGroupItem&> groups;
  const char16_t* groupNames[] = {u"Family", u"Φίλοι", u"同事"};
  for (int i = 0; i < 3; ++i) {
    CPBGroupItem g;
    g.SetGroupStoragePosition(STORAGE_POSITION_PC);
    g.SetGroupIndex(i + 1);
    g.SetGroupName(groupNames[i]);
    groups.AddTail(g);
  }

  CPBSelectDlg picker(&owner);
  picker.SetAllXMLPhoneBookListPointer(&contacts);
  ASSERT_TRUE(picker.Create(CPBSelectDlg::IDD, &owner));
  picker.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  picker.GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

  CSelectPBGroupDlg groupPicker(&owner);
  groupPicker.SetAllPBGroupItemListPointer(&groups);
  ASSERT_TRUE(groupPicker.Create(CSelectPBGroupDlg::IDD, &owner));
  groupPicker.SetWindowPos(nullptr, 272, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  HTREEITEM second = groupPicker.GetTree().GetNextSiblingItem(groupPicker.GetTree().GetRootItem());
  groupPicker.GetTree().SelectItem(second);

  CAddToPhoneBookDialog add(&owner);
  CMessageItem m;
  m.SetSendOrReceivedPhoneNumber(u"+306912345678");
  add.SetMessageToPhoneBookItem(m);
  add.SetAllXMLPBGroupListPointer(&groups);
  ASSERT_TRUE(add.Create(CAddToPhoneBookDialog::IDD, &owner));
  add.SetWindowPos(nullptr, 491, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  add.GetPane().GetDlgItem(CPhoneBookEditContainer::IDC_NAME)->SetWindowText(u"Μαρία 王");
  add.GetPane().GetDlgItem(CPhoneBookEditContainer::IDC_EMAIL)->SetWindowText(u"maria@example.org");

  std::string csv = tavtest::FreshDir("csv") + "/contacts.csv";
  FILE* f = std::fopen(csv.c_str(), "wb");
  std::fputs("Name,Group,Κινητό,電話,E-mail\r\nAnna,Family,0170,030,a@b.c\r\n", f);
  std::fclose(f);
  CStringArray result;
  CImportFiledMapDlg map(&owner);
  map.m_strFilePath = CString(csv.c_str());
  map.m_pResult = &result;
  ASSERT_TRUE(map.Create(CImportFiledMapDlg::IDD, &owner));
  map.SetWindowPos(nullptr, 781, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);

  auto* progress = new CImportCSVFileLoadingDlg(&owner, 1);
  ASSERT_TRUE(progress->Create(CImportCSVFileLoadingDlg::IDD, &owner));
  progress->SetWindowPos(nullptr, 781, 370, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  CString message(u"Importing contacts from contacts.csv");
  progress->SetMainMessage(message);
  progress->SetCancelEnable(1);
  progress->SetProgressRange(40);
  progress->SetProgressPos(12);

  for (CWnd* w : {(CWnd*)&picker, (CWnd*)&groupPicker, (CWnd*)&add, (CWnd*)&map, (CWnd*)progress}) {
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  }
  tav::PumpPendingMessages();
  Shot shot(Server(), "contact_dialogs");
  ASSERT_TRUE(shot.ok());

  // Every dialog wears the skin's caption band.
  Skin caption(11041);
  ASSERT_GT(caption.w, 0);
  for (CWnd* w : {(CWnd*)&picker, (CWnd*)&groupPicker, (CWnd*)&add, (CWnd*)&map, (CWnd*)progress}) {
    CRect r = ScreenRect(*w);
    EXPECT_EQ(CompareBlock(shot, r.left + r.Width() * 3 / 4, r.top, caption, 0, 0, 1, caption.h,
                           [&](int, int) { return CLR_INVALID; }, "caption band"),
              0);
  }
  // The picker's rows: a PC and a SIM icon, names and numbers drawn.
  CRect row;
  picker.GetList().GetItemRect(0, &row, LVIR_BOUNDS);
  CRect rowScreen = row;
  picker.GetList().ClientToScreen(&rowScreen);
  EXPECT_GT(Ink(shot, CRect(rowScreen.left + 22, rowScreen.top, rowScreen.left + 100, rowScreen.bottom)), 40);
  picker.GetList().GetItemRect(2, &row, LVIR_BOUNDS);
  rowScreen = row;
  picker.GetList().ClientToScreen(&rowScreen);
  EXPECT_GT(Ink(shot, CRect(rowScreen.left + 22, rowScreen.top, rowScreen.left + 100, rowScreen.bottom)), 40)
      << "CJK name";
  // The group tree's items and the edit pane's name field show their texts.
  CRect tree = ScreenRect(groupPicker.GetTree());
  EXPECT_GT(Ink(shot, CRect(tree.left + 20, tree.top, tree.left + 150, tree.top + 60)), 60);
  CRect name = ScreenRect(*add.GetPane().GetDlgItem(CPhoneBookEditContainer::IDC_NAME));
  EXPECT_GT(Ink(shot, name), 30);
  // The mapping lists the Greek and CJK header cells as the default columns.
  CRect mobile = ScreenRect(map.Combo(2));
  EXPECT_GT(Ink(shot, mobile), 30);
  EXPECT_EQ(map.Combo(2).GetCurSel(), 3);
  CString shown;
  map.Combo(2).GetLBText(3, shown);
  EXPECT_EQ(shown, CString(u"Κινητό"));

  progress->DestroyWindow();
  map.DestroyWindow();
  add.DestroyWindow();
  groupPicker.DestroyWindow();
  picker.DestroyWindow();
  owner.DestroyWindow();
  CBaseDialog::SetFadeSleep(nullptr);
}

}  // namespace
