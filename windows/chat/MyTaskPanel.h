// The chat window's conversation: a task panel whose groups are the message
// bubbles, each carrying the data of its message, drawn in the chat colours.
#pragma once

#include <afxwin.h>

#include "toolkit/TaskPanel.h"

// One bubble's message; the bubble's group owns it.
struct tagMessage_Data {
  int nID = 0;  // the group id: 1, 2, ... in order of arrival
  CString strDisplayName;
  CString strMessage;
  COleDateTime time;
  int nDirection = 0;  // 0 sent, 1 received
};

class AFX_EXT_CLASS CMyTaskPanel : public CXTPTaskPanel {
 public:
  CMyTaskPanel() = default;
  // Scrolls the least so that rect (panel coordinates) shows, its top first
  // when it is taller than the panel.
  void EnsureVisibleRect(const CRect& rect);

 protected:
  CXTPTaskPanelGroup* CreateGroup() override;
};

class AFX_EXT_CLASS CMyTaskPanelGroup : public CXTPTaskPanelGroup {
 public:
  explicit CMyTaskPanelGroup(CMyTaskPanel* pPanel);
  ~CMyTaskPanelGroup() override;

  void SetInnerMargin(const CRect& rc) { SetInnerMargins(rc.left, rc.top, rc.right, rc.bottom); }
  CXTPTaskPanelGroupItem* AddLinkItem(int nID, int nIconIndex);
  // The group takes the data and frees it with itself.
  void SetMessageItem(tagMessage_Data* pData);
  tagMessage_Data* GetMessageData() const { return m_pData; }

 private:
  tagMessage_Data* m_pData = nullptr;
};

class AFX_EXT_CLASS CMyTaskPanelPaintManager : public CXTPTaskPanelPaintManager {
 public:
  CMyTaskPanelPaintManager();
  void SetColor();
  void RefreshMetrics() override;
};

namespace chatpanel {

constexpr UINT kBubbleIcons = 11260;
constexpr int kIconWidth = 36, kIconHeight = 42;
constexpr int kTextItemId = 5205;
constexpr UINT kHint = 512, kMe = 677, kState = 518, kSending = 520, kCompleted = 521, kReceived = 522,
               kSentWord = 523, kReceivedWord = 524, kTimeFormat = 525, kFailed = 526, kAm = 190, kPm = 191;

// The panel's theme, icons, margins and the hint group 0.
AFX_EXT_CLASS void SetUpPanel(CMyTaskPanel& panel);
// Adds the bubble for d (the group takes d) and scrolls it into view.
AFX_EXT_CLASS CMyTaskPanelGroup* AddBubble(CMyTaskPanel& panel, tagMessage_Data* d);
// Replaces a bubble's state line with text 518 formatted with nStateText.
AFX_EXT_CLASS void SetBubbleState(CMyTaskPanel& panel, int nID, UINT nStateText, BOOL bBold);

// A message's text as a bubble shows it: CR LF as LF, and a line break in
// front of the 17th character of every run without a space or line break
// (counted in characters: a surrogate pair is one), the run starting again
// after that character.
AFX_EXT_CLASS CString BreakLongWords(const CString& text);
// Text 525 with the date, AM/PM and the 12-hour hour (0 and 12 stay); every
// part -1 for an invalid time.
AFX_EXT_CLASS CString FormatEntryTime(const COleDateTime& t);

}  // namespace chatpanel
