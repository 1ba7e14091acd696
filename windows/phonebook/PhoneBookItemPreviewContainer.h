// CPhoneBookItemPreviewContainer: the right pane of the phone-book window.
// It shows one contact (read-only texts) or edits one (edit boxes and
// lists), in four modes: viewing a PC or a SIM contact, editing a PC or a
// SIM contact. It stores nothing: OK, Cancel, the photo buttons and the
// SIM checks go to its parent, the phone-book frame, as messages.
#pragma once

#include <afxwin.h>

#include "PBGroupItem.h"
#include "PhoneBookItem.h"
#include "PhoneBookRules.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

enum _PHONEBOOK_PREVIEW_MODE : int {
  PB_PREVIEW_VIEW_PC = 0,
  PB_PREVIEW_VIEW_USIM = 1,
  PB_PREVIEW_EDIT_PC = 2,
  PB_PREVIEW_EDIT_USIM = 3,
};

class AFX_EXT_CLASS CPhoneBookItemPreviewContainer : public CWnd {
  DECLARE_DYNAMIC(CPhoneBookItemPreviewContainer)
 public:
  enum {
    IDC_REMOVE_PHOTO = 5121,
    IDC_ADD_PHOTO = 5122,
    IDC_NAME = 5123,
    IDC_CELL = 5124,
    IDC_OFFICE = 5125,
    IDC_HOME = 5126,
    IDC_OTHER = 5127,
    IDC_FAX = 5128,
    IDC_GROUP = 5129,
    IDC_EMAIL = 5130,
    IDC_MONTH = 5131,
    IDC_DAY = 5132,
    IDC_MEMO = 5133,
    IDC_STORAGE = 5134,
    IDC_NAME_TEXT = 5138,  // then cell, office, home, other, fax, e-mail, birthday, memo texts
    IDC_TITLE = 5147,
    IDC_PHOTO = 5152,
    IDC_FIRST_LABEL = 5156,  // 11 labels
    IDC_HEADING1 = 5167,
    IDC_HEADING2 = 5168,
  };
  enum { kTexts = 9, kLabels = 11, kIcons = 10 };
  enum { PHOTO_W = 170, PHOTO_H = 118 };

  CPhoneBookItemPreviewContainer();
  ~CPhoneBookItemPreviewContainer() override;

  void SetAllPBGroupItemPointer(contactrix::GroupList* pList) {
    if (pList) m_pGroups = pList;
  }
  void RefreshWnd();
  int SetPhoto(const WCHAR* pszFileName);
  void ChangePhotoButton(int bRemoveShown);
  void SetNameFocus();

  _PHONEBOOK_PREVIEW_MODE GetCurrentMode() const { return m_eMode; }
  void SetPhoneBookPreviewMode(int eMode);
  void SetPhoneBookItem(const CPhoneBookItem* pItem);
  void GetCurrentEditingPBItem(CPhoneBookItem& item);
  void GetOriginPBItem(CPhoneBookItem& item) const { item = m_origin; }
  int IsModified();
  int GetCurrentSelectedStoragePosition() const;
  void UpdateFieldLimit();
  void FirstButtonClicked();
  void SecondButtonClicked();
  void TargetPBItemToBeModified(const CPhoneBookItem& item);
  int WouldYouLikeCancelEditingPBItem();
  void SetFocusInEditCtrlFlag();

  int IsModificationModeOrNot() const { return m_bModification; }
  void SetModifiicationMode() { m_bModification = 1; }
  void ResetModificationMode() { m_bModification = 0; }
  int IsAFocusInEditCtrl() const { return m_bFocusInEdit; }
  void ResetFocusInEditCtrlFlag() { m_bFocusInEdit = 0; }
  int IsNameFieldFilled() const { return m_bNameMissing; }
  void SetNameFieldFlag() { m_bNameMissing = 1; }
  void ResetNameFieldFlag() { m_bNameMissing = 0; }
  int IsRegisterMode() const { return m_bRegistering; }
  void SetRegisterMode() { m_bRegistering = 1; }
  void ResetRegisterMode() { m_bRegistering = 0; }
  int IsPhoneNumFieldInvalid() const { return m_bNoNumber; }
  void SetPhoneNumFieldFlag() { m_bNoNumber = 1; }
  void ResetPhoneNumFieldFlag() { m_bNoNumber = 0; }
  int IsEmailFieldInvalid() const { return m_bBadEmail; }
  void SetEmailFieldFlag() { m_bBadEmail = 1; }
  void ResetEmailFieldFlag() { m_bBadEmail = 0; }

  const CString& GetPhotoName() const { return m_strPhotoName; }
  // The size the shown picture was fitted to (0, 0 for the placeholder).
  CSize GetFittedPhotoSize() const { return m_fitted; }

  // Tab moves along the fields of the storage chosen; other keys track
  // whether a field has the focus.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSelchangeStorage();
  afx_msg void OnSelchangeMonth();
  afx_msg void OnAddPhoto();
  afx_msg void OnRemovePhoto();
  DECLARE_MESSAGE_MAP()

 private:
  struct Limits {
    int name, number, second, email, group;
  };
  static Limits PcLimits();
  static Limits SimLimits();
  void RecalcLayout();
  void UpdateControls(int eMode);
  void EnableAllControl();
  void DrawContainerFrame(CDC& dc, CRect& rc);
  void DrawLine(CDC& dc, CPoint a, CPoint b);
  void FillGroups(_STORAGE_POSITION storage);
  void FillDays(int nDays);
  void ClearOrigin();
  void ShowPlaceholder();
  LRESULT ToFrame(UINT msg, WPARAM w = 0, LPARAM l = 0);
  bool IsEditMode() const { return m_eMode == PB_PREVIEW_EDIT_PC || m_eMode == PB_PREVIEW_EDIT_USIM; }
  // Sets an editing mode and tells the frame, unless the pane is in it.
  void EnterEditMode(_PHONEBOOK_PREVIEW_MODE eMode);

  CPBEditControl m_name, m_cell, m_office, m_home, m_other, m_fax, m_email;
  CEdit m_memo;
  CComboBox m_storage, m_group, m_month, m_day;
  CStaticEx m_texts[kTexts];
  CStaticEx m_labels[kLabels];
  CContourBitmap m_icons[kIcons];
  CStaticEx m_title, m_photo, m_heading1, m_heading2;
  CFont m_font;
  LOGFONTW m_logFont{};
  _PHONEBOOK_PREVIEW_MODE m_eMode = PB_PREVIEW_VIEW_PC;
  CPhoneBookItem m_origin;
  contactrix::GroupList* m_pGroups = nullptr;
  CHoverButtonString m_btnAddPhoto, m_btnRemovePhoto;
  CString m_strPhotoName;
  int m_bModification = 0, m_bFocusInEdit = 0, m_bMemoLineAdded = 0, m_bNameMissing = 0, m_bRegistering = 0,
      m_bNoNumber = 0, m_bBadEmail = 0;
  CContourBitmap m_editFrame, m_nameFrame;
  CBrush m_white;
  HBITMAP m_hPhoto = nullptr;
  CSize m_fitted{0, 0};
};
