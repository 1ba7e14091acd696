#include "EnvironmentGeneralSettingContainer.h"

#include <afxdlgs.h>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "Plugwatch.h"
#include "RoutelayAdapter.h"
#include "drawing/MemDCEx.h"

namespace {
const TCHAR kSection[] = _T("EnvironmentSettings");
}  // namespace

const CEnvironmentGeneralSettingContainer::Row CEnvironmentGeneralSettingContainer::kRowTable[kRows] = {
    {_T("AutoStart"), 5083, 5240, 304, FALSE},
    {_T("AutoInternet"), 5084, 5241, 305, TRUE},
    {_T("QuitDuringMaxPowerMode"), 5085, 5242, 306, TRUE},
    {_T("AutoConnectAtUnstableSignal"), 5086, 5243, 307, TRUE},
    {_T("BellAtConnected"), 5087, 5244, 308, TRUE},
    {_T("BellAtDisConnected"), 5088, 5245, 309, TRUE},
    {_T("RFOnOff"), 5264, 5265, 704, FALSE},
    {_T("Receipts"), 5268, 5269, 729, FALSE},
    {_T("SmsStoredInSIM"), 5277, 5278, 740, FALSE},
};

BEGIN_MESSAGE_MAP(CEnvironmentGeneralSettingContainer, CEnvironmentSettingContainer)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_CTLCOLOR()
  ON_CONTROL_RANGE(BN_CLICKED, 5084, 5088, &CEnvironmentGeneralSettingContainer::OnOptionClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 5268, 5268, &CEnvironmentGeneralSettingContainer::OnOptionClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 5277, 5277, &CEnvironmentGeneralSettingContainer::OnOptionClicked)
  ON_BN_CLICKED(CEnvironmentGeneralSettingContainer::kSimpleMode, &CEnvironmentGeneralSettingContainer::OnSimpleModeClicked)
  ON_CBN_SELCHANGE(CEnvironmentGeneralSettingContainer::kEncodingList, &CEnvironmentGeneralSettingContainer::OnEncodingChanged)
  ON_BN_CLICKED(CEnvironmentGeneralSettingContainer::kSoundButton, &CEnvironmentGeneralSettingContainer::OnSoundButton)
  ON_CONTROL_RANGE(BN_CLICKED, 5270, 5271, &CEnvironmentGeneralSettingContainer::OnPickerButton)
END_MESSAGE_MAP()

CEnvironmentGeneralSettingContainer::CEnvironmentGeneralSettingContainer() { MakePageFont(m_font); }

CEnvironmentGeneralSettingContainer::~CEnvironmentGeneralSettingContainer() = default;

int CEnvironmentGeneralSettingContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEnvironmentSettingContainer::OnCreate(lpCreateStruct) == -1) return -1;
  for (int i = 0; i < kRows; ++i) {
    const Row& r = kRowTable[i];
    MakeCheck(m_boxes[i], r.box, u"", m_font);
    MakeLabel(m_labels[i], r.label, Text(r.text), ALIGN_POS_MULTILINE);
    if (r.box == kAutoStart || r.box == kSimpleMode) {
      m_boxes[i].ShowWindow(SW_HIDE);
      m_labels[i].ShowWindow(SW_HIDE);
    }
  }
  for (int k = 0; k < 2; ++k) {
    m_pickerEdits[k].Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this,
                            k ? kPickerEdit2 : kPickerEdit1);
    m_pickerEdits[k].SetReadOnly(TRUE);
    m_pickerEdits[k].SetWindowText(m_strPicker[k]);
    MakeButton(m_pickerButtons[k], k ? kPickerButton2 : kPickerButton1, 559);
  }
  MakeLabel(m_soundLabel, kSoundLabel, Text(739), ALIGN_POS_MULTILINE);
  m_soundEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kSoundEdit);
  m_soundEdit.SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
  m_soundEdit.SetNumberOnly(0);
  m_soundEdit.SetReadOnly(TRUE);
  m_soundEdit.SetWindowText(m_strSoundPath);
  MakeButton(m_soundButton, kSoundButton, 559);
  for (CWnd* w : {(CWnd*)&m_pickerEdits[0], (CWnd*)&m_pickerEdits[1], (CWnd*)&m_pickerButtons[0],
                  (CWnd*)&m_pickerButtons[1]})
    w->ShowWindow(SW_HIDE);

  m_encoding.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(240, 224, 320, 242), this, kEncodingList);
  m_encoding.SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
  for (LPCTSTR entry : {_T("Automatic"), _T("GSM 7bit"), _T("Unicode")}) m_encoding.AddString(entry);
  MakeLabel(m_encodingLabel, kEncodingLabel, Text(766), ALIGN_POS_MULTILINE, FALSE);

  for (int i = 7; i <= 8; ++i) {
    m_boxes[i].ShowWindow(SW_HIDE);
    m_labels[i].ShowWindow(SW_HIDE);
  }
  for (CWnd* w : {(CWnd*)&m_soundLabel, (CWnd*)&m_soundEdit, (CWnd*)&m_soundButton}) w->ShowWindow(SW_HIDE);
  LoadSettings();
  return 0;
}

void CEnvironmentGeneralSettingContainer::OnSize(UINT nType, int cx, int cy) {
  CEnvironmentSettingContainer::OnSize(nType, cx, cy);
  for (int i = 0; i < 5; ++i) {
    Place(m_boxes[i + 1], 5, 25 + 40 * i, 13, 18);
    Place(m_labels[i + 1], 22, 27 + 40 * i, 476, 36);
  }
}

void CEnvironmentGeneralSettingContainer::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, kWhite);
}

HBRUSH CEnvironmentGeneralSettingContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  const bool white = (id >= 5083 && id <= 5088) || id == 5264 || id == 5268 || id == 5272 || id == 5273 ||
                     id == 5276 || id == 5277;
  if (!white) return CEnvironmentSettingContainer::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetBkColor(kWhite);
  return (HBRUSH)m_whiteBrush.GetSafeHandle();
}

void CEnvironmentGeneralSettingContainer::LoadSettings() {
  for (int i = 0; i < kRows; ++i) {
    const UINT v = CGlobalFunction::MyGetProfileInt(kSection, kRowTable[i].key, 0);
    if (m_boxes[i].GetSafeHwnd()) m_boxes[i].SetCheck(v ? BST_CHECKED : BST_UNCHECKED);
  }
  if (m_encoding.GetSafeHwnd())
    m_encoding.SetCurSel((int)CGlobalFunction::MyGetProfileInt(kSection, _T("SmsEncodingMode"), 0));
  m_strSoundPath = CGlobalFunction::MyGetProfileString(kSection, _T("BellAtSMSPath"), _T(""));
  ShowSound();
  EnableApply(FALSE);
}

void CEnvironmentGeneralSettingContainer::ShowSound() {
  CString shown;
  if (!m_strSoundPath.IsEmpty() && ::PathFileExistsW(m_strSoundPath)) {
    shown = m_strSoundPath;
  } else {
    const CString candidate = m_strSoundFolder + _T("\\messagearrived.wav");
    if (::PathFileExistsW(candidate)) {
      m_strSoundPath = candidate;
      shown = candidate;
    }
  }
  if (m_soundEdit.GetSafeHwnd()) m_soundEdit.SetWindowText(shown);
}

int CEnvironmentGeneralSettingContainer::SaveSettings() {
  if (m_boxes[0].GetCheck() == BST_CHECKED) {
    CGlobalFunction::MyWriteProfileInt(kSection, kRowTable[0].key, 1);
    CPlugwatch::Enable();
  } else {
    CGlobalFunction::MyWriteProfileInt(kSection, kRowTable[0].key, 0);
    CPlugwatch::Disable();
  }
  for (int i = 1; i < kRows; ++i)
    CGlobalFunction::MyWriteProfileInt(kSection, kRowTable[i].key, m_boxes[i].GetCheck() == BST_CHECKED ? 1 : 0);
  CGlobalFunction::MyWriteProfileString(kSection, _T("BellAtSMSPath"), m_strSoundPath);
  // Nothing chosen in the list keeps the stored mode: -1 is no encoding.
  const int encoding = m_encoding.GetSafeHwnd() ? m_encoding.GetCurSel() : CB_ERR;
  if (encoding != CB_ERR) CGlobalFunction::MyWriteProfileInt(kSection, _T("SmsEncodingMode"), encoding);
  return kSaved;
}

void CEnvironmentGeneralSettingContainer::OnOptionClicked(UINT) { EnableApply(TRUE); }

void CEnvironmentGeneralSettingContainer::OnEncodingChanged() { EnableApply(TRUE); }

void CEnvironmentGeneralSettingContainer::OnSimpleModeClicked() {
  if (ModemConnected()) {
    EnableApply(TRUE);
    return;
  }
  m_boxes[6].SetCheck(BST_UNCHECKED);
  AfxMessageBox(Text(548), MB_OK);
}

BOOL CEnvironmentGeneralSettingContainer::ChooseWav(CString& path) {
  // One filter entry: "Wav" and the Korean word for file, then " *.wav".
  CString filter = _T("Wav \xD30C\xC77C(*.wav) | *.wav||");
  CFileDialog dlg(TRUE, _T("wav"), _T(""), OFN_HIDEREADONLY, filter, this, 0, TRUE);
  dlg.m_ofn.lpstrInitialDir = m_strSoundFolder;
  if (dlg.DoModal() != IDOK) return FALSE;
  path = dlg.GetPathName();
  return TRUE;
}

void CEnvironmentGeneralSettingContainer::TakeChosenSound(const CString& path) {
  m_strSoundPath = path;
  ShowSound();
  EnableApply(TRUE);
}

void CEnvironmentGeneralSettingContainer::OnSoundButton() {
  CString path;
  if (ChooseWav(path)) TakeChosenSound(path);
}

void CEnvironmentGeneralSettingContainer::OnPickerButton(UINT nID) {
  const int k = nID == kPickerButton2 ? 1 : 0;
  CString path;
  if (!ChooseWav(path)) return;
  m_strPicker[k] = path;
  m_pickerEdits[k].SetWindowText(path);
}
