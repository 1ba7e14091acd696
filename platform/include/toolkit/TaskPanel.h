// The toolkit's task panel: a vertically scrolling window of groups, each a
// rounded box with an optional caption band over its items (texts and links
// with icons from the panel's image manager), painted by a paint manager
// whose colours and metrics a program may replace.
#pragma once

#include "../afxwin.h"

#include <memory>
#include <vector>

enum XTPTaskPanelItemType {
  xtpTaskItemTypeGroup = 0,
  xtpTaskItemTypeLink = 1,
  xtpTaskItemTypeText = 2,
};

// A two-stop vertical gradient; both stops equal: a plain colour.
struct TAVAPI CXTPPaintManagerColorGradient {
  COLORREF clrLight = RGB(255, 255, 255);
  COLORREF clrDark = RGB(255, 255, 255);
  void SetStandardValue(COLORREF light, COLORREF dark) {
    clrLight = light;
    clrDark = dark;
  }
  void SetStandardValue(COLORREF clr) { clrLight = clrDark = clr; }
};

// The colours of one kind of group (normal or special).
struct TAVAPI XTP_TASKPANEL_GROUPCOLORS {
  CXTPPaintManagerColorGradient clrHead;    // the caption band
  COLORREF clrHeadTextNormal = RGB(0, 0, 0);
  CXTPPaintManagerColorGradient clrClient;  // the box under the caption
  COLORREF clrClientBorder = RGB(128, 128, 128);
  COLORREF clrClientText = RGB(0, 0, 0);
  COLORREF clrClientLink = RGB(0, 0, 128);
};

class CXTPTaskPanel;
class CXTPTaskPanelGroup;

// Icons of one size cut from a bitmap strip.
class TAVAPI CXTPImageManager {
 public:
  // Icons cx × cy from the strip bitmap of the resource chain; magenta is transparent.
  BOOL SetIcons(UINT nIDBitmap, int cx, int cy, COLORREF clrMask = RGB(255, 0, 255));
  int GetCount() const { return m_images.GetSafeHandle() ? m_images.GetImageCount() : 0; }
  CSize GetIconSize() const { return m_size; }
  BOOL Draw(CDC* pDC, int nIndex, CPoint pt);

 private:
  CImageList m_images;
  CSize m_size{0, 0};
};

class TAVAPI CXTPTaskPanelItem {
 public:
  CXTPTaskPanelItem(CXTPTaskPanel* pPanel, int nType);
  virtual ~CXTPTaskPanelItem();

  int GetType() const { return m_nType; }
  void SetType(int nType) { m_nType = nType; }
  int GetID() const { return m_nID; }
  void SetID(int nID) { m_nID = nID; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  int GetIconIndex() const { return m_nIconIndex; }
  void SetIconIndex(int nIndex);
  BOOL IsBold() const { return m_bBold; }
  void SetBold(BOOL bBold);
  CXTPTaskPanel* GetTaskPanel() const { return m_pPanel; }
  // The group holding the item (null for a group).
  CXTPTaskPanelGroup* GetParentGroup() const { return m_pGroup; }
  // Where the layout put it, in panel coordinates (scroll offset not applied).
  CRect GetItemRect() const { return m_rcItem; }

 protected:
  friend class CXTPTaskPanel;
  friend class CXTPTaskPanelGroup;
  void Changed();
  CXTPTaskPanel* m_pPanel;
  CXTPTaskPanelGroup* m_pGroup = nullptr;
  int m_nType;
  int m_nID = 0;
  int m_nIconIndex = -1;
  BOOL m_bBold = FALSE;
  CString m_strCaption;
  CRect m_rcItem{0, 0, 0, 0};
  // The text's wrapped height at a width, kept until the text or its font changes.
  int m_nMeasuredWidth = -1;
  int m_nMeasuredHeight = 0;
};

using CXTPTaskPanelGroupItem = CXTPTaskPanelItem;

class TAVAPI CXTPTaskPanelGroup : public CXTPTaskPanelItem {
 public:
  explicit CXTPTaskPanelGroup(CXTPTaskPanel* pPanel);
  ~CXTPTaskPanelGroup() override;

  // The group owns its items.
  CXTPTaskPanelGroupItem* AddTextItem(LPCTSTR lpszText);
  CXTPTaskPanelGroupItem* AddLinkItem(int nID, int nIconIndex = -1);
  CXTPTaskPanelGroupItem* AddItem(CXTPTaskPanelGroupItem* pItem);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPTaskPanelGroupItem* GetAt(int nIndex) const;
  CXTPTaskPanelGroupItem* FindItem(int nID) const;

  // Room between the box's edge and its items.
  void SetInnerMargins(int left, int top, int right, int bottom);
  CRect GetInnerMargins() const { return m_rcInner; }
  // The size an item's icon takes (0 × 0: the image manager's).
  void SetIconSize(CSize size);
  CSize GetIconSize() const;
  void SetSpecialGroup(BOOL bSpecial = TRUE);
  BOOL IsSpecialGroup() const { return m_bSpecial; }
  void ShowCaption(BOOL bShow);
  BOOL IsCaptionVisible() const { return m_bCaption; }

  // The whole box and its caption band, in panel coordinates.
  CRect GetTargetRect() const { return m_rcGroup; }
  CRect GetCaptionRect() const { return m_rcCaption; }

 private:
  friend class CXTPTaskPanel;
  std::vector<std::unique_ptr<CXTPTaskPanelGroupItem>> m_items;
  CRect m_rcInner{6, 6, 6, 6};
  CSize m_szIcon{0, 0};
  BOOL m_bSpecial = FALSE;
  BOOL m_bCaption = TRUE;
  CRect m_rcGroup{0, 0, 0, 0};
  CRect m_rcCaption{0, 0, 0, 0};
};

class TAVAPI CXTPTaskPanelPaintManager {
 public:
  CXTPTaskPanelPaintManager();
  virtual ~CXTPTaskPanelPaintManager();

  // Sets the fonts and metrics from the system; overriders call the base first.
  virtual void RefreshMetrics();

  virtual void FillTaskPanel(CDC* pDC, CXTPTaskPanel* pPanel);
  virtual void DrawGroup(CDC* pDC, CXTPTaskPanelGroup* pGroup, int nOffset);
  virtual void DrawItem(CDC* pDC, CXTPTaskPanelItem* pItem, int nOffset);
  // The height an item's text takes wrapped into nWidth.
  virtual int CalcTextHeight(CDC* pDC, CXTPTaskPanelItem* pItem, int nWidth);

  CFont* GetItemFont(BOOL bBold) { return bBold ? &m_fntBold : &m_fntNormal; }

  CXTPPaintManagerColorGradient m_clrBackground;
  XTP_TASKPANEL_GROUPCOLORS m_groupNormal;
  XTP_TASKPANEL_GROUPCOLORS m_groupSpecial;
  int m_nCaptionHeight = 25;  // the caption band
  int m_nItemSpacing = 2;     // between two items of a group
  int m_nRounding = 8;        // the corners of a box

 protected:
  CFont m_fntNormal;
  CFont m_fntBold;
};

class TAVAPI CXTPTaskPanel : public CWnd {
  DECLARE_DYNAMIC(CXTPTaskPanel)
 public:
  static const UINT_PTR kAnimationTimer = 1;

  CXTPTaskPanel();
  ~CXTPTaskPanel() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The panel owns the paint manager from here; the old one is deleted.
  void SetCustomTheme(CXTPTaskPanelPaintManager* pPaintManager);
  CXTPTaskPanelPaintManager* GetPaintManager() const { return m_pPaintManager.get(); }
  CXTPImageManager* GetImageManager() { return &m_imageManager; }
  void SetMargins(int left, int top, int right, int bottom, int spacing);
  CRect GetMargins() const { return m_rcMargins; }
  int GetGroupSpacing() const { return m_nGroupSpacing; }
  // Scrolling to a new offset glides there in a few steps when on.
  void SetAnimation(int nAnimation) { m_nAnimation = nAnimation; }
  int GetAnimation() const { return m_nAnimation; }

  // Groups in order of adding; the panel owns them. nImage is unused (-1).
  CXTPTaskPanelGroup* AddGroup(int nID, int nImage = -1);
  CXTPTaskPanelGroup* FindGroup(int nID) const;
  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  CXTPTaskPanelGroup* GetAt(int nIndex) const;
  BOOL RemoveGroup(int nID);
  void RemoveAllGroups();

  // Lays the groups out now (done on every change).
  void Reposition();
  // The height of all groups with the margins, and the visible height.
  int GetContentHeight() const { return m_nContentHeight; }
  int GetClientHeight() const;
  // The first visible panel row; kept within 0 and the content below the client.
  int GetScrollOffset() const { return m_nTargetOffset; }
  int GetDrawnOffset() const { return m_nScrollOffset; }
  void SetScrollOffset(int nOffset);
  int GetMaxScrollOffset() const;

 protected:
  // Makes each group object; a program returns its own group class here.
  virtual CXTPTaskPanelGroup* CreateGroup();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void UpdateScrollBar();
  void Paint(CDC* pDC);

  std::unique_ptr<CXTPTaskPanelPaintManager> m_pPaintManager;
  CXTPImageManager m_imageManager;
  std::vector<std::unique_ptr<CXTPTaskPanelGroup>> m_groups;
  CRect m_rcMargins{8, 8, 8, 8};
  int m_nGroupSpacing = 8;
  int m_nAnimation = 0;
  int m_nContentHeight = 0;
  int m_nScrollOffset = 0;  // drawn now
  int m_nTargetOffset = 0;  // where scrolling ends
};
