// CSendMessageDialog: the window in which an SMS is written, answered,
// forwarded, shown in detail or taken up again from the drafts. It is built
// from the text board, the receiver panel and the detail pane, and four
// buttons whose meaning follows the mode. It never sends by itself: a
// finished message goes to the window that opened it (WM_SEND_SMS_TO_FRAME),
// a draft as WM_SAVE_ITEM. One compose dialog at a time in the process.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "DetailViewListViewContainer.h"
#include "MessageBoardContainer.h"
#include "MessageItem.h"
#include "PBGroupItem.h"
#include "PhoneBookItem.h"
#include "SendMessageListControlContainer.h"
#include "controls/HoverButton.h"

enum _SEND_MESSAGE_DIALOG_TYPE {
  SEND_MESSAGE_DIALOG_NEW = 0,
  SEND_MESSAGE_DIALOG_VIEW_RECEIVED = 1,
  SEND_MESSAGE_DIALOG_VIEW_SENT = 2,
  SEND_MESSAGE_DIALOG_REPLY = 3,
  SEND_MESSAGE_DIALOG_FORWARD = 4,
  SEND_MESSAGE_DIALOG_EDIT_STORED = 5,
  SEND_MESSAGE_DIALOG_TO_CONTACTS = 6,
};

class AFX_EXT_CLASS CSendMessageDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CSendMessageDialog)
 public:
  enum {
    IDD = 11099,
    IDC_BOARD = 5037,
    IDC_RECEIVERS = 5046,
    IDC_DETAIL = 5050,
    IDC_SECOND = 20004,
    IDC_THIRD = 20005,
    IDT_FOCUS = 4,
    IDT_RECEIVERS = 39,
    kMaxReceivers = 20
  };

  explicit CSendMessageDialog(CWnd* pTarget);
  ~CSendMessageDialog() override;

  void SetSendDialogMode(_SEND_MESSAGE_DIALOG_TYPE eMode) { m_eMode = eMode; }
  void SetTargetMessageToViewDetail(CMessageItem& item) { m_target = item; }
  void SetPhoneBookItemListPointer(CList<CPhoneBookItem, CPhoneBookItem&>* pList) {
    if (pList) m_pContacts = pList;
  }
  void SetPhoneBookGroupItemListPointer(CList<CPBGroupItem, CPBGroupItem&>* pList) {
    if (pList) m_pGroups = pList;
  }
  void SetSelectPhoneBookSetToReceiverList(CList<CPhoneBookItem, CPhoneBookItem&>* pList);
  void SetCaptionTitle(const WCHAR* lpszTitle) { m_strCaption = lpszTitle ? lpszTitle : u""; }

  void SetReceivedNumber();
  void ChangeDialogModeToReplyOrForwording(int nMode);
  void ChangeDialogModeToDraftMessageCanBeWritten(BOOL bKeepText);
  BOOL SendSMSMessageToFrame();

  _SEND_MESSAGE_DIALOG_TYPE GetMode() const { return m_eMode; }
  const CMessageItem& GetTargetMessage() const { return m_target; }
  CMessageBoardContainer& GetBoard() { return m_board; }
  CSendMessageListControlContainer& GetReceiverPanel() { return m_receivers; }
  CDetailViewListViewContainer& GetDetailPane() { return m_detail; }
  CHoverButtonString& Button(int n) { return n == 1 ? m_btn1 : n == 2 ? m_btn2 : n == 3 ? m_btn3 : m_btn4; }
  const CList<CPhoneBookItem, CPhoneBookItem&>& GetOwnContacts() const { return m_ownContacts; }

  afx_msg void OnNewWrite();
  afx_msg void OnSaveMessage();
  afx_msg LRESULT OnFillReceiverNumbers(WPARAM wParam, LPARAM lParam);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnAddSymbolToTheParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyModemStatus(WPARAM, LPARAM) { return 0; }
  afx_msg LRESULT OnPhoneBookButtonClicked(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEnforceToClosed(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetButtons(UINT first, BOOL firstEnabled, UINT second, UINT fourth);
  void ShowReceivers(bool show);
  void PutNumbersOrWarn(const CString& numbers);
  void Warn(UINT id);
  CMessageItem MakeOutgoing(const CString& text, const CString& receivers, _MESSAGE_STORED_POSITION folder) const;
  CString ReadEditorText();

  CMessageBoardContainer m_board;
  CSendMessageListControlContainer m_receivers;
  CDetailViewListViewContainer m_detail;
  CString m_strCaption;
  CHoverButtonString m_btn1, m_btn2, m_btn3, m_btn4;
  CMessageItem m_target;
  CList<CPhoneBookItem, CPhoneBookItem&>* m_pContacts = nullptr;
  CList<CPBGroupItem, CPBGroupItem&>* m_pGroups = nullptr;
  CList<CPhoneBookItem, CPhoneBookItem&> m_ownContacts;
  CWnd* m_pTarget;
  _SEND_MESSAGE_DIALOG_TYPE m_eMode = SEND_MESSAGE_DIALOG_NEW;
};
