// CEnvironmentPhoneSettingContainer: section 6, the SMS service-centre
// address and the own number of the SIM. Each has a check box that opens its
// input field; Apply writes the ticked values to the SIM, and the result code
// tells the settings window which message to show.
#pragma once

#include "EnvironmentSettingContainer.h"

class AFX_EXT_CLASS CEnvironmentPhoneSettingContainer : public CEnvironmentSettingContainer {
 public:
  enum {
    kHint = 5239,
    kCheckAddress = 5228,
    kCheckNumber = 5229,
    kAddressLabel = 5230,
    kNewAddressLabel = 5231,
    kNumberLabel = 5232,
    kNewNumberLabel = 5233,
    kAddress = 5234,
    kNewAddress = 5235,
    kNumber = 5236,
    kNewNumber = 5237,
  };
  // SaveSettings results besides kSaved and kStayOpen (nothing chosen).
  enum {
    kAddressFailed = 2,
    kNumberFailed = 3,
    kAddressEmpty = -1,
    kNumberEmpty = -2,
    // The address was written, but the new own number is empty.
    kAddressWrittenNumberEmpty = -3,
  };

  CEnvironmentPhoneSettingContainer();
  ~CEnvironmentPhoneSettingContainer() override;

  int SaveSettings() override;
  void LoadSettings() override;
  // After a successful save: the current values again, both boxes unticked.
  void ResetAfterSave();

  const CString& GetWrittenOwnNumber() const { return m_strWrittenNumber; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnCheckAddress();
  afx_msg void OnCheckNumber();
  DECLARE_MESSAGE_MAP()

 private:
  void OnCheck(CButton& box, CEdit& field);
  void WriteCheckKeys();
  static bool Ticked(CButton& b) { return b.GetSafeHwnd() && b.GetCheck() == BST_CHECKED; }
  int BulletX();

  CString m_strWrittenNumber;
  CFont m_font;
  CContourBitmap m_bmpActive, m_bmpInactive;
  CStaticEx m_hint, m_addressLabel, m_newAddressLabel, m_numberLabel, m_newNumberLabel;
  CButton m_checkAddress, m_checkNumber;
  CEdit m_address, m_newAddress, m_number, m_newNumber;
};
