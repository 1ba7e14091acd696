#include "DetailViewListViewContainer.h"

#include <toolkit/BufferDC.h>

#include "GlobalFunction.h"
#include "LanguageID.h"
#include "ReceiverText.h"

namespace {

constexpr UINT kFaceName = 138, kAm = 190, kPm = 191, kMoreReceivers = 192, kTo = 193, kReceivedTitle = 194,
               kSentTitle = 195, kFrom = 196, kTime = 197, kDraftTitle = 275;
constexpr COLORREF kPage = RGB(235, 235, 235), kText = RGB(83, 83, 83);

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The number a contact is found by: its first of cell, home and office.
CString LookupNumber(const CPhoneBookItem& c) {
  for (LPCTSTR n : {c.GetCellPhoneNumber(), c.GetHomeNumber(), c.GetOfficeNumber()})
    if (n && *n) return receivers::WithoutHyphens(n);
  return CString();
}

bool CountFirstLanguage() {
  switch (CGlobalFunction::GetLanguageResouceID()) {
    case LANGUAGE_ID_TURKISH:
    case LANGUAGE_ID_HUNGARIAN:
    case LANGUAGE_ID_CHINESE_SIMPLIFIED:
    case LANGUAGE_ID_CHINESE_TRADITIONAL:
    case LANGUAGE_ID_KOREAN: return false;
    default: return true;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDetailViewListViewContainer, CWnd)

BEGIN_MESSAGE_MAP(CDetailViewListViewContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDetailViewListViewContainer::CDetailViewListViewContainer() = default;

CDetailViewListViewContainer::~CDetailViewListViewContainer() {
  if (GetSafeHwnd()) DestroyWindow();
}

int CDetailViewListViewContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  _COLUMN_CONTENTS cols[2];
  for (int i = 0; i < 2; ++i) {
    cols[i].nColumn = i;
    cols[i].strHeading.Format(u"%d", i);
    cols[i].nFormat = LVCFMT_CENTER;
    cols[i].nWidth = i == 0 ? 80 : 142;
    cols[i].crMask = RGB(0, 255, 0);
  }
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL,
                CRect(0, 0, 0, 0), this, IDC_NUMBER_LIST);
  m_list.EnableCheckBox(false);
  m_list.Initialize(cols, 2);

  LOGFONTW lf{};
  lf.lfHeight = -12;
  const CString face = Str(kFaceName);
  for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  m_icon.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_ICON);
  m_icon.SetColor(RGB(255, 255, 255), RGB(26, 128, 165));
  m_icon.LoadBitmapW(IDB_INCOMING, RGB(255, 0, 255));
  m_nIcon = IDB_INCOMING;
  struct Line {
    CStaticEx* label;
    int id;
    int weight;
  };
  for (Line l : {Line{&m_title, IDC_TITLE, FW_BOLD}, Line{&m_party, IDC_PARTY, FW_NORMAL}, Line{&m_time, IDC_TIME, FW_NORMAL}}) {
    l.label->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, l.id);
    l.label->SetColor(kText, kPage);
    lf.lfWeight = l.weight;
    l.label->SetFont(lf);
  }
  return 0;
}

BOOL CDetailViewListViewContainer::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CXTPBufferDC dc(pDC->GetSafeHdc(), client);
  dc.FillSolidRect(&client, kPage);
  return TRUE;
}

void CDetailViewListViewContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_list.GetSafeHwnd()) return;
  m_list.SetWindowPos(nullptr, 3, 48, cx - 6, cy - 75, SWP_NOZORDER | SWP_NOACTIVATE);
  const CSize icon = m_icon.GetSize();
  m_icon.SetWindowPos(nullptr, 9, 2, icon.cx, icon.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_title.SetWindowPos(nullptr, 36, 8, 180, 16, SWP_NOZORDER | SWP_NOACTIVATE);
  m_party.SetWindowPos(nullptr, 11, 33, 220, 15, SWP_NOZORDER | SWP_NOACTIVATE);
  // As wide as the party line: the time with its half of the day does not fit 163 pixels in our font.
  m_time.SetWindowPos(nullptr, 11, 184, 220, 15, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDetailViewListViewContainer::ShowDetailList() {
  LockWindowUpdate();
  m_list.ShowWindow(SW_SHOW);
  UnlockWindowUpdate();
}

CString CDetailViewListViewContainer::FormatTime(UINT nHigh, UINT nLow) {
  if (!nHigh || !nLow) return CString();
  FILETIME ft{nLow, nHigh};
  SYSTEMTIME st{};
  if (!::FileTimeToSystemTime(&ft, &st)) return CString();
  const bool pm = st.wHour >= 12;
  int hour = pm ? st.wHour - 12 : st.wHour;
  if (hour == 0) hour = 12;
  CString s;
  s.Format(u"%04d %02d/%02d %s %02d:%02d", (int)st.wYear, (int)st.wMonth, (int)st.wDay, (LPCTSTR)Str(pm ? kPm : kAm),
           hour, (int)st.wMinute);
  return s;
}

void CDetailViewListViewContainer::FillMessageDetail(CMessageItem* pItem) {
  if (!pItem || !m_list.GetSafeHwnd()) return;
  m_list.DeleteAllItems();
  const std::vector<CString> numbers = receivers::Split(pItem->GetSendOrReceivedPhoneNumber());
  const CString first = numbers.empty() ? CString() : numbers.front();
  CString matched;
  UINT row = 0;
  for (const CString& number : numbers) {
    CString name;
    if (m_pContacts) {
      for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) {
        const CPhoneBookItem& c = m_pContacts->GetNext(pos);
        const CString lookup = LookupNumber(c);
        if (!lookup.IsEmpty() && CGlobalFunction::ComaprePhoneNumber(lookup, number)) {
          name = c.GetName();
          matched = name;  // a later number's match wins
          break;
        }
      }
    }
    m_list.InsertCommonItem(row, 0, name, 0);
    m_list.InsertCommonItem(row, 1, CGlobalFunction::InsertHypenInTheNumber(number), 0);
    ++row;
  }
  for (; row < (UINT)kMinRows; ++row) {
    m_list.InsertCommonItem(row, 0, u"", 0);
    m_list.InsertCommonItem(row, 1, u"", 0);
  }
  const CString party = matched.IsEmpty() ? first : matched;
  if (pItem->GetMessageType() == MESSAGE_TYPE_SENT) {
    m_nIcon = IDB_OUTGOING;
    m_title.SetString(Str(pItem->GetMessageStoredPosition() == MESSAGE_STORED_POSITION_DRAFTS ? kDraftTitle : kSentTitle),
                      ALIGN_POS_LEFT);
    CString who = party;
    if (numbers.size() >= 2) {
      const int others = (int)numbers.size() - 1;
      if (CountFirstLanguage()) who.Format(Str(kMoreReceivers), others, (LPCTSTR)party);
      else who.Format(Str(kMoreReceivers), (LPCTSTR)party, others);
    }
    m_party.SetString(Str(kTo) + u" : " + who, ALIGN_POS_LEFT);
  } else {
    m_nIcon = IDB_INCOMING;
    m_title.SetString(Str(kReceivedTitle), ALIGN_POS_MULTILINE);
    m_party.SetString(Str(kFrom) + u" : " + party, ALIGN_POS_LEFT);
  }
  m_icon.LoadBitmapW(m_nIcon, RGB(255, 0, 255));
  m_time.SetString(Str(kTime) + u" : " + FormatTime(pItem->GetSendOrReceivedTimeHigh(), pItem->GetSendOrReceivedTimeLow()),
                   ALIGN_POS_MULTILINE);
  Invalidate();
}
