#include "EnvironmentLanguageSettingContainer.h"

#include "GlobalFunction.h"

BEGIN_MESSAGE_MAP(CEnvironmentLanguageSettingContainer, CEnvironmentSettingContainer)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
// The string of each entry; the index is the language id.
const UINT kEntryStrings[CEnvironmentLanguageSettingContainer::kEntries] = {
    328, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 708, 709, 753};
}  // namespace

CEnvironmentLanguageSettingContainer::CEnvironmentLanguageSettingContainer() { MakePageFont(m_font); }

CEnvironmentLanguageSettingContainer::~CEnvironmentLanguageSettingContainer() = default;

CString CEnvironmentLanguageSettingContainer::EntryText(int nIndex) {
  if (nIndex < 0 || nIndex >= kEntries) return CString();
  const int current = CGlobalFunction::GetLanguageResouceID();
  if ((current == LANGUAGE_ID_SPANISH || current == LANGUAGE_ID_LATIN_SPANISH) && (nIndex == 18 || nIndex == 19)) {
    CString s;
    s.Format(_T("%s latinoamericano"), (LPCTSTR)Text(nIndex == 18 ? 332 : 337));
    return s;
  }
  return Text(kEntryStrings[nIndex]);
}

int CEnvironmentLanguageSettingContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEnvironmentSettingContainer::OnCreate(lpCreateStruct) == -1) return -1;
  MakeLabel(m_text, kText, Text(327), ALIGN_POS_MULTILINE);
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, kList);
  m_list.SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
  int widest = 0;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    for (int i = 0; i < kEntries; ++i) {
      const CString text = EntryText(i);
      m_list.AddString(text);
      widest = std::max(widest, (int)dc.GetTextExtent(text).cx);
    }
    dc.SelectObject(old);
  }
  Place(m_list, 30, 80, std::max(widest + 10, 150), 440);
  SelectCurrentLanguage();
  LoadSettings();
  return 0;
}

void CEnvironmentLanguageSettingContainer::SelectCurrentLanguage() {
  const int current = CGlobalFunction::GetLanguageResouceID();
  if (m_list.GetSafeHwnd()) m_list.SetCurSel(current >= 0 && current < kEntries ? current : -1);
}

void CEnvironmentLanguageSettingContainer::OnSize(UINT nType, int cx, int cy) {
  CEnvironmentSettingContainer::OnSize(nType, cx, cy);
  Place(m_text, 30, 24, 450, 50);
}

BOOL CEnvironmentLanguageSettingContainer::OnEraseBkgnd(CDC* pDC) {
  PaintWhiteWithBullets(pDC, {24, 85});
  return TRUE;
}

HBRUSH CEnvironmentLanguageSettingContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  pDC->SetBkColor(kWhite);
  return (HBRUSH)m_whiteBrush.GetSafeHandle();
}

int CEnvironmentLanguageSettingContainer::SaveSettings() {
  m_nChosenLanguage = m_list.GetCurSel();
  return kSaved;
}
