// The bubble panel of the chat window: one task-panel group per message,
// light boxes on a blue panel, received ones as special groups.
#include "MyTaskPanel.h"

#include "GlobalFunction.h"

#include <algorithm>

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

constexpr int kRun = 17;        // a break goes in front of this character of a run
constexpr int kBelowBubble = 5;  // room kept under a new bubble when it is scrolled into view

}  // namespace

// ---- panel --------------------------------------------------------------------------

CXTPTaskPanelGroup* CMyTaskPanel::CreateGroup() { return new CMyTaskPanelGroup(this); }

// Changes the offset only when part of rect lies outside the visible span from top to top +
// height; a rect already in view leaves the scroll position alone.
void CMyTaskPanel::EnsureVisibleRect(const CRect& rect) {
  const int top = GetScrollOffset(), height = GetClientHeight();
  // The smaller value wins so that a tall rect shows its start. With a height of 280 and offset 0,
  // a rect from 300 to 400 scrolls to min(120, 300) = 120, while one from 300 to 700 scrolls to
  // min(420, 300) = 300.
  if (rect.bottom > top + height) SetScrollOffset(std::min<int>(rect.bottom - height, rect.top));
  else if (rect.top < top) SetScrollOffset(rect.top);
}

// ---- group --------------------------------------------------------------------------

CMyTaskPanelGroup::CMyTaskPanelGroup(CMyTaskPanel* pPanel) : CXTPTaskPanelGroup(pPanel) {}

// The data must come from new, since it is deleted here and in SetMessageItem; null is fine.
CMyTaskPanelGroup::~CMyTaskPanelGroup() { delete m_pData; }

CXTPTaskPanelGroupItem* CMyTaskPanelGroup::AddLinkItem(int nID, int nIconIndex) {
  CXTPTaskPanelGroupItem* item = CXTPTaskPanelGroup::AddLinkItem(nID, nIconIndex);
  // Drawn as text: the message is not a link to follow.
  item->SetType(xtpTaskItemTypeText);
  return item;
}

void CMyTaskPanelGroup::SetMessageItem(tagMessage_Data* pData) {
  // Setting the same pointer again must do nothing: the delete below would otherwise leave m_pData
  // pointing at freed memory.
  if (pData == m_pData) return;
  delete m_pData;
  m_pData = pData;
}

// ---- paint manager ------------------------------------------------------------------

CMyTaskPanelPaintManager::CMyTaskPanelPaintManager() { SetColor(); }

void CMyTaskPanelPaintManager::SetColor() {
  m_clrBackground.SetStandardValue(RGB(85, 103, 179), RGB(73, 90, 172));
  // Normal and special groups get the same colours, so received bubbles, which are special groups,
  // match the sent ones.
  for (XTP_TASKPANEL_GROUPCOLORS* g : {&m_groupNormal, &m_groupSpecial}) {
    g->clrHead.SetStandardValue(RGB(96, 112, 189), RGB(96, 112, 189));
    g->clrClientBorder = RGB(113, 133, 196);
    g->clrClient.SetStandardValue(RGB(214, 235, 255), RGB(214, 235, 255));
    g->clrHeadTextNormal = RGB(255, 255, 255);
  }
  RefreshMetrics();
}

void CMyTaskPanelPaintManager::RefreshMetrics() {
  // The base goes first so that the caption height set afterwards stands, whatever value the base
  // gives it.
  CXTPTaskPanelPaintManager::RefreshMetrics();
  // A slim caption band over each bubble.
  m_nCaptionHeight = 20;
}

// ---- bubbles ------------------------------------------------------------------------

namespace chatpanel {

void SetUpPanel(CMyTaskPanel& panel) {
  panel.SetCustomTheme(new CMyTaskPanelPaintManager);
  panel.GetImageManager()->SetIcons(kBubbleIcons, kIconWidth, kIconHeight);
  panel.SetMargins(5, 5, 5, 5, 5);
  panel.SetAnimation(1);
  // Id 0 stays clear of the bubbles, whose ids start at 1 and are looked up by SetBubbleState.
  CXTPTaskPanelGroup* hint = panel.AddGroup(0);
  hint->ShowCaption(FALSE);
  hint->SetIconSize(CSize(kIconWidth, kIconHeight));
  hint->AddTextItem(Text(kHint));
  hint->SetInnerMargins(5, 10, 5, 10);
}

CString BreakLongWords(const CString& text) {
  CString in = text;
  // Done before counting, so that the CR of a CR LF pair neither counts as a character of a run
  // nor reaches the bubble.
  in.Replace(_T("\r\n"), _T("\n"));
  CString out;
  int run = 0;
  const int n = in.GetLength();
  for (int i = 0; i < n; ++i) {
    const WCHAR c = in[i];
    // The i + 1 < n test keeps a high surrogate at the very end from reading past the text; it
    // then counts as a single character.
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF;
    if (c == u' ' || c == u'\n' || IsDBCSLeadByte(static_cast<BYTE>(c & 0xFF))) {
      run = 0;
      out += c;
      continue;
    }
    // The character after the break is not counted in the new run. An unbroken word of 40 letters
    // gets breaks before its 17th and 34th letters, giving lines of 16, 17 and 7.
    if (++run == kRun) {
      out += u'\n';
      run = 0;
    }
    out += c;
    // Copies the low surrogate together with its high one and steps over it, so a pair counts once
    // and no break can split it.
    if (pair) out += in[++i];
  }
  return out;
}

CString FormatEntryTime(const COleDateTime& t) {
  // The date parts are read only from a valid time; otherwise each becomes -1.
  const bool ok = t.GetStatus() == COleDateTime::valid;
  const int year = ok ? t.GetYear() : -1, month = ok ? t.GetMonth() : -1, day = ok ? t.GetDay() : -1;
  const int hour = ok ? t.GetHour() : -1, minute = ok ? t.GetMinute() : -1;
  const int shown = hour >= 13 ? hour - 12 : hour;
  CString s;
  // 15:05 gives the PM text with 3 and 5. An hour of -1 falls outside 0 to 11 and so also takes
  // the PM text.
  s.Format(Text(kTimeFormat), year, month, day, (LPCTSTR)Text(hour >= 0 && hour <= 11 ? kAm : kPm), shown, minute);
  return s;
}

CMyTaskPanelGroup* AddBubble(CMyTaskPanel& panel, tagMessage_Data* d) {
  if (!d) return nullptr;
  // The cast relies on CMyTaskPanel::CreateGroup making groups of this class.
  auto* group = static_cast<CMyTaskPanelGroup*>(panel.AddGroup(d->nID));
  group->SetInnerMargins(12, 10, 12, 5);
  // From here the group owns d; the reads of d below stay valid because the group keeps it.
  group->SetMessageItem(d);
  const bool received = d->nDirection == 1;
  group->SetCaption(received ? Text(kMe) : d->strDisplayName);
  CString state;
  state.Format(Text(kState), (LPCTSTR)Text(received ? kReceived : kSending));
  // The state line has to be the first item added, because SetBubbleState rewrites the item at
  // index 0.
  group->AddTextItem(state)->SetBold(TRUE);
  group->SetIconSize(CSize(kIconWidth, kIconHeight));
  CXTPTaskPanelGroupItem* body = group->AddLinkItem(kTextItemId, received ? 1 : 0);
  if (received) group->SetSpecialGroup(TRUE);
  body->SetCaption(BreakLongWords(d->strMessage));
  group->AddTextItem(Text(received ? kReceivedWord : kSentWord) + _T(" : ") + FormatEntryTime(d->time));
  // Measured after all three items are in, so that the rect covers the whole bubble.
  CRect rc = group->GetTargetRect();
  rc.bottom += kBelowBubble;
  panel.EnsureVisibleRect(rc);
  return group;
}

void SetBubbleState(CMyTaskPanel& panel, int nID, UINT nStateText, BOOL bBold) {
  CXTPTaskPanelGroup* group = panel.FindGroup(nID);
  // An id without a bubble, or a group without items, is ignored.
  if (!group || !group->GetAt(0)) return;
  CString state;
  state.Format(Text(kState), (LPCTSTR)Text(nStateText));
  group->GetAt(0)->SetCaption(state);
  group->GetAt(0)->SetBold(bBold);
}

}  // namespace chatpanel
