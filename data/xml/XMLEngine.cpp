#include "XMLEngine.h"

#include <afxwin.h>
#include <tchar.h>

#include <string>
#include <vector>

#include "GlobalFunction.h"

namespace {

const TCHAR kBackupName[] = _T("BackUpNetworkInfoTableData.xml");
const TCHAR kStyleSheetName[] = _T("MessengerStyleSheet.xsl");
const TCHAR kSource[] = _T(".\\XMLEngine");
const UINT kStringTableInvalid = 238;

// The twelve child elements of a profile, in file order.
enum Field { COUNTRY, CONNECT_NAME, PROVIDER_NAME, SP, APN, USER_NAME, PASSWORD, PRIMARY_DNS, SECOND_DNS,
             PHONENUMBER, QOS_MIN, QOS_REQUEST, FIELD_COUNT };
const TCHAR* const kFieldNames[FIELD_COUNT] = {_T("country"), _T("connect_name"), _T("provider_name"), _T("sp"),
                                               _T("apn"), _T("user_name"), _T("password"), _T("primary_dns"),
                                               _T("second_dns"), _T("phonenumber"), _T("qos_min"),
                                               _T("qos_request")};

// ---- password at rest ----------------------------------------------------------
// A protected password is written as "dpapi:" and the protected blob in
// base64. Anything else in the element is a clear password.
const TCHAR kProtectedPrefix[] = _T("dpapi:");
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

CString Base64(const BYTE* p, DWORD n) {
  CString out;
  for (DWORD i = 0; i < n; i += 3) {
    DWORD v = (DWORD)p[i] << 16 | (i + 1 < n ? (DWORD)p[i + 1] << 8 : 0) | (i + 2 < n ? p[i + 2] : 0);
    out += (TCHAR)kBase64[(v >> 18) & 63];
    out += (TCHAR)kBase64[(v >> 12) & 63];
    out += i + 1 < n ? (TCHAR)kBase64[(v >> 6) & 63] : _T('=');
    out += i + 2 < n ? (TCHAR)kBase64[v & 63] : _T('=');
  }
  return out;
}

bool FromBase64(const CString& text, std::vector<BYTE>* out) {
  out->clear();
  int len = text.GetLength();
  if (len % 4 != 0) return false;
  for (int i = 0; i < len; i += 4) {
    DWORD v = 0;
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      TCHAR c = text[i + k];
      int d;
      if (c == _T('=') && i + 4 == len && k >= 2) {
        d = 0;
        ++pad;
      } else if (pad) {
        return false;
      } else {
        const char* at = c < 128 ? strchr(kBase64, (char)c) : nullptr;
        if (!at || !*at) return false;
        d = (int)(at - kBase64);
      }
      v = v << 6 | (DWORD)d;
    }
    out->push_back((BYTE)(v >> 16));
    if (pad < 2) out->push_back((BYTE)(v >> 8));
    if (pad < 1) out->push_back((BYTE)v);
  }
  return true;
}

// The text written for a password. False, with the last error set, when a
// password cannot be protected (the user's key cannot be used): the caller
// then writes nothing rather than an empty password.
bool ProtectPassword(const CNetworkInfoTableXML& item, CString& strText) {
  CString strClear = item.GetPassword();
  if (strClear.IsEmpty()) {
    strText = item.GetUnreadablePassword();
    return true;
  }
  DATA_BLOB in{(DWORD)(strClear.GetLength() * sizeof(TCHAR)), (BYTE*)(LPCTSTR)strClear}, out{};
  if (!CryptProtectData(&in, _T("Internet profile password"), nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                        &out)) {
    DWORD dwError = GetLastError();
    CGlobalFunction::DebugAndLogPrint(
        _T("[INTERNET][ERROR] The password of profile %u cannot be protected (error %u); the table is not changed."),
        item.GetID(), (UINT)dwError);
    SetLastError(dwError ? dwError : ERROR_INVALID_DATA);
    return false;
  }
  strText = CString(kProtectedPrefix) + Base64(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return true;
}

// XML 1.0 holds neither most control characters nor U+FFFE, U+FFFF or a lone
// surrogate; a file written with one no longer loads. Each becomes U+FFFD.
CString XmlText(LPCTSTR lpszText, LPCTSTR lpszWhat) {
  CString strText = lpszText ? lpszText : _T("");
  int nReplaced = 0;
  int nLength = strText.GetLength();
  LPTSTR p = strText.GetBuffer(nLength);
  for (int i = 0; i < nLength; ++i) {
    char16_t c = p[i];
    bool bBad = (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < nLength && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF)
        ++i;  // a pair
      else
        bBad = true;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      bBad = true;
    }
    if (bBad) {
      p[i] = 0xFFFD;
      ++nReplaced;
    }
  }
  strText.ReleaseBuffer(nLength);
  if (nReplaced)
    CGlobalFunction::DebugAndLogPrint(
        _T("[XML][WARNING] %d characters of %s cannot be stored in XML; each is written as U+FFFD."), nReplaced,
        lpszWhat);
  return strText;
}

// Sets the profile's password from the element's text.
void ReadPassword(const CString& strText, CNetworkInfoTableXML& item) {
  std::vector<BYTE> blob;
  CString strPrefix(kProtectedPrefix);
  if (strText.Left(strPrefix.GetLength()) != strPrefix ||
      !FromBase64(strText.Mid(strPrefix.GetLength()), &blob) ||
      !TavIsProtectedData(blob.data(), (DWORD)blob.size())) {
    item.SetPassword(strText);
    return;
  }
  DATA_BLOB in{(DWORD)blob.size(), blob.data()}, out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    // Another user's table, or a lost key: keep what is stored, so that a
    // save does not wipe it.
    CGlobalFunction::DebugAndLogPrint(
        _T("[INTERNET][WARNING] The password of profile %u cannot be read with this user's key (error %u); it is kept as stored."),
        item.GetID(), (UINT)GetLastError());
    item.SetPassword(_T(""));
    item.SetUnreadablePassword(strText);
    return;
  }
  CString strClear((LPCTSTR)out.pbData, (int)(out.cbData / sizeof(TCHAR)));
  volatile BYTE* wipe = out.pbData;
  for (DWORD i = 0; i < out.cbData; ++i) wipe[i] = 0;
  LocalFree(out.pbData);
  item.SetPassword(strClear);
}

CString ToCString(const _bstr_t& b) { return b.length() ? CString((LPCTSTR)b, (int)b.length()) : CString(); }

void ShowBox(LPCTSTR lpszText) { AfxMessageBox(lpszText, MB_OK, 0); }

void ShowComError(const _com_error& e) { ShowBox(e.ErrorMessage()); }

bool FileExists(LPCTSTR lpszPath) { return GetFileAttributesW(lpszPath) != INVALID_FILE_ATTRIBUTES; }

// Keeps a damaged table beside itself before the backup overwrites it.
void KeepDamagedFile(const CString& strPath) {
  CString strKept = strPath + _T(".bad");
  for (int n = 1; FileExists(strKept) && n < 100; ++n) strKept.Format(_T("%s.bad.%d"), (LPCTSTR)strPath, n);
  if (CopyFileW(strPath, strKept, TRUE))
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][WARNING] The profile table is damaged; it is kept as %s."),
                                      (LPCTSTR)strKept);
}

// Percent-encodes a path for a file URL; what is left is safe inside a
// quoted pseudo-attribute too (no quote, "&" or "<" remains).
CString FileUrl(const CString& strPath) {
  std::u16string w(strPath.GetString());
  for (char16_t& c : w)
    if (c == u'\\') c = u'/';
  std::string utf8;
  for (size_t i = 0; i < w.size(); ++i) {
    uint32_t c = w[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size()) c = 0x10000 + ((c - 0xD800) << 10) + (w[++i] - 0xDC00);
    if (c < 0x80) {
      utf8 += (char)c;
    } else if (c < 0x800) {
      utf8 += (char)(0xC0 | (c >> 6));
      utf8 += (char)(0x80 | (c & 63));
    } else if (c < 0x10000) {
      utf8 += (char)(0xE0 | (c >> 12));
      utf8 += (char)(0x80 | ((c >> 6) & 63));
      utf8 += (char)(0x80 | (c & 63));
    } else {
      utf8 += (char)(0xF0 | (c >> 18));
      utf8 += (char)(0x80 | ((c >> 12) & 63));
      utf8 += (char)(0x80 | ((c >> 6) & 63));
      utf8 += (char)(0x80 | (c & 63));
    }
  }
  CString out(_T("file://"));
  if (utf8.empty() || utf8[0] != '/') out += _T('/');
  for (unsigned char c : utf8) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      out += (TCHAR)c;
    } else {
      CString hex;
      hex.Format(_T("%%%02X"), (UINT)c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

CXMLEngine::CXMLEngine() : m_pTargetWnd(nullptr), m_nBuiltInCount(0) {}

CXMLEngine::CXMLEngine(const CXMLEngine& engine) : m_pTargetWnd(nullptr), m_nBuiltInCount(0) { *this = engine; }

CXMLEngine::~CXMLEngine() {}

CXMLEngine& CXMLEngine::operator=(const CXMLEngine& engine) {
  m_pXMLDoc = engine.m_pXMLDoc;
  m_pProcessingInstruction = engine.m_pProcessingInstruction;
  m_pRoot = engine.m_pRoot;
  m_pMessengerContents = engine.m_pMessengerContents;
  m_pNetworkInfoTable = engine.m_pNetworkInfoTable;
  m_pEntry = engine.m_pEntry;
  m_pChild = engine.m_pChild;
  m_pText = engine.m_pText;
  m_pTargetWnd = engine.m_pTargetWnd;
  m_nBuiltInCount = engine.m_nBuiltInCount;
  return *this;
}

int CXMLEngine::CreateDocument(UINT nLine) {
  m_pRoot = nullptr;
  m_pNetworkInfoTable = nullptr;
  m_pMessengerContents = nullptr;
  HRESULT hr = m_pXMLDoc.CreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL);
  if (FAILED(hr)) {
    CGlobalFunction::ShowErrorMsg((DWORD)hr, kSource, nLine);
    return 0;
  }
  return 1;
}

void CXMLEngine::LoadTargetNetworkInfoTableFile(LPCTSTR lpszPath) {
  CString strPath = lpszPath ? lpszPath : _T("");
  int nSlash = strPath.ReverseFind(_T('\\'));
  if (nSlash < 0) nSlash = strPath.ReverseFind(_T('/'));
  CString strBackup = strPath.Left(nSlash + 1) + kBackupName;
  m_nBuiltInCount = 0;
  try {
    if (FileExists(strPath)) {
      for (int nAttempt = 0; nAttempt < 4; ++nAttempt) {
        if (!CreateDocument(96)) return;
        m_pXMLDoc->Putasync(VARIANT_FALSE);
        m_pXMLDoc->PutvalidateOnParse(VARIANT_FALSE);
        m_pXMLDoc->load(_variant_t((LPCTSTR)strPath));
        m_pXMLDoc->PutvalidateOnParse(VARIANT_TRUE);
        m_pRoot = m_pXMLDoc->selectSingleNode(_T("root"));
        if (m_pRoot) {
          CopyFileW(strPath, strBackup, FALSE);
          m_pNetworkInfoTable = m_pRoot->selectSingleNode(_T("Network_Info_table"));
          if (!m_pNetworkInfoTable) {
            m_pNetworkInfoTable = m_pXMLDoc->createElement(_T("Network_Info_table"));
            m_pRoot->appendChild(m_pNetworkInfoTable);
          }
          IXMLDOMNodePtr pMark =
              m_pNetworkInfoTable->selectSingleNode(_T("NetworkInfoTableID[starts-with(@value, '*')]/@value"));
          if (pMark) m_nBuiltInCount = (UINT)_ttoi(ToCString(pMark->Gettext()).Mid(1));
          return;
        }
        if (nAttempt == 3) {
          ShowBox(CGlobalFunction::GetStringFromResource(kStringTableInvalid));
          break;
        }
        if (nAttempt == 0) KeepDamagedFile(strPath);
        CopyFileW(strBackup, strPath, FALSE);
      }
    }
    if (!CreateDocument(63)) return;
    m_pXMLDoc->Putasync(VARIANT_FALSE);
    m_pProcessingInstruction = m_pXMLDoc->createProcessingInstruction(_T("xml"), _T("version=\"1.0\" encoding=\"UTF-8\""));
    m_pXMLDoc->appendChild(m_pProcessingInstruction);
    m_pRoot = m_pXMLDoc->createElement(_T("root"));
    m_pXMLDoc->appendChild(m_pRoot);
    m_pNetworkInfoTable = m_pXMLDoc->createElement(_T("Network_Info_table"));
    m_pRoot->appendChild(m_pNetworkInfoTable);
  } catch (const _com_error& e) {
    ShowComError(e);
  }
}

void CXMLEngine::GetNetworkInfoTableItemList(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& list) {
  list.RemoveAll();
  if (!m_pXMLDoc || !m_pNetworkInfoTable) return;
  try {
    IXMLDOMNodeListPtr pEntries = m_pNetworkInfoTable->selectNodes(_T("//NetworkInfoTableID"));
    for (IXMLDOMNodePtr pNode = pEntries->nextNode(); pNode; pNode = pEntries->nextNode()) {
      IXMLDOMElementPtr pEntry(pNode);
      if (!pEntry) continue;
      CNetworkInfoTableXML item;
      // By name: files written elsewhere may give the attributes in another order.
      _variant_t vID = pEntry->getAttribute(_T("value"));
      CString strID = vID.vt == VT_NULL ? CString() : ToCString(_bstr_t(vID));
      if (strID.Left(1) == _T("*")) {
        strID = strID.Mid(1);
        m_nBuiltInCount = (UINT)_ttoi(strID);
        CGlobalFunction::SetInternetProfileCount(m_nBuiltInCount);
      }
      item.SetID((UINT)_ttoi(strID));
      _variant_t vMccMnc = pEntry->getAttribute(_T("mccmnc"));
      if (vMccMnc.vt != VT_NULL) {
        try {
          item.SetMCCMNC(ToCString(_bstr_t(vMccMnc)));
        } catch (const _com_error&) {
          ShowBox(_T("Invalid MCC/MNC in Network Info table"));
        }
      }
      IXMLDOMNodeListPtr pChildren = pEntry->GetchildNodes();
      for (IXMLDOMNodePtr pChild = pChildren->nextNode(); pChild; pChild = pChildren->nextNode()) {
        if (pChild->GetnodeType() != NODE_ELEMENT) continue;
        CString strName = ToCString(pChild->GetnodeName());
        CString strText = ToCString(pChild->Gettext());
        int nField = -1;
        for (int i = 0; i < FIELD_COUNT; ++i)
          if (strName.CompareNoCase(kFieldNames[i]) == 0) nField = i;
        switch (nField) {
          case COUNTRY: item.SetCountry(strText); break;
          case CONNECT_NAME: item.SetConnectName(strText); break;
          case PROVIDER_NAME: item.SetProviderName(strText); break;
          case SP: item.SetSecurityProtocol(strText); break;
          case APN: item.SetAPN(strText); break;
          case USER_NAME: item.SetUserName(strText); break;
          case PASSWORD: ReadPassword(strText, item); break;
          case PRIMARY_DNS: item.SetPrimaryDNS(strText); break;
          case SECOND_DNS: item.SetSecondDNS(strText); break;
          case PHONENUMBER: item.SetPhoneNumber(strText); break;
          case QOS_MIN: item.SetQosMin(strText); break;
          case QOS_REQUEST: item.SetQosRequest(strText); break;
          default: break;
        }
      }
      list.AddTail(item);
    }
  } catch (const _com_error& e) {
    ShowComError(e);
  }
}

void CXMLEngine::AppendTextChild(IXMLDOMElementPtr& pParent, LPCTSTR lpszName, LPCTSTR lpszText) {
  m_pChild = m_pXMLDoc->createElement(lpszName);
  m_pText = m_pXMLDoc->createTextNode((LPCTSTR)XmlText(lpszText, lpszName));
  m_pChild->appendChild(m_pText);
  pParent->appendChild(m_pChild);
}

int CXMLEngine::TableHasBuiltInMark() {
  IXMLDOMNodeListPtr pEntries = m_pNetworkInfoTable->selectNodes(_T("NetworkInfoTableID[starts-with(@value, '*')]"));
  return pEntries->Getlength() > 0 ? 1 : 0;
}

void CXMLEngine::InsertEntry(CNetworkInfoTableXML& item, const CString& strPassword) {
  m_pEntry = m_pXMLDoc->createElement(_T("NetworkInfoTableID"));
  m_pNetworkInfoTable->appendChild(m_pEntry);
  CString strID;
  // The entry that carried the built-in count keeps its star.
  if (m_nBuiltInCount != 0 && item.GetID() == m_nBuiltInCount && !TableHasBuiltInMark())
    strID.Format(_T("*%d"), (int)item.GetID());
  else
    strID.Format(_T("%d"), (int)item.GetID());
  m_pEntry->setAttribute(_T("value"), _variant_t((LPCTSTR)strID));
  m_pEntry->setAttribute(_T("mccmnc"), _variant_t((LPCTSTR)XmlText(item.GetMCCMNC(), _T("mccmnc"))));
  LPCTSTR texts[FIELD_COUNT] = {item.GetCountry(), item.GetConnectName(), item.GetProviderName(),
                                item.GetSecurityProtocol(), item.GetAPN(), item.GetUserNameW(), strPassword,
                                item.GetPrimaryDNS(), item.GetSecondDNS(), item.GetPhoneNumber(),
                                item.GetQosMin(), item.GetQosRequest()};
  for (int i = 0; i < FIELD_COUNT; ++i) AppendTextChild(m_pEntry, kFieldNames[i], texts[i]);
}

BOOL CXMLEngine::InsertNetworkInfoTableItemToXML(CNetworkInfoTableXML& item) {
  if (!m_pXMLDoc || !m_pNetworkInfoTable) return FALSE;
  CString strPassword;
  if (!ProtectPassword(item, strPassword)) return FALSE;
  try {
    InsertEntry(item, strPassword);
  } catch (const _com_error& e) {
    ShowComError(e);
    return FALSE;
  }
  return TRUE;
}

BOOL CXMLEngine::InsertNetworkInfoTableItemListToXML(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& list) {
  BOOL bAll = TRUE;
  for (POSITION pos = list.GetHeadPosition(); pos;)
    if (!InsertNetworkInfoTableItemToXML(list.GetNext(pos))) bAll = FALSE;
  return bAll;
}

// Every password is protected before the table is touched, so a failure
// leaves the document as it was.
BOOL CXMLEngine::RebuildTable(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& list) {
  std::vector<CString> passwords;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    passwords.emplace_back();
    if (!ProtectPassword(list.GetNext(pos), passwords.back())) return FALSE;
  }
  try {
    IXMLDOMNodeListPtr pEntries = m_pNetworkInfoTable->selectNodes(_T("//NetworkInfoTableID"));
    for (IXMLDOMNodePtr pNode = pEntries->nextNode(); pNode; pNode = pEntries->nextNode()) {
      IXMLDOMNodePtr pParent = pNode->GetparentNode();
      if (pParent) pParent->removeChild(pNode);
    }
    size_t i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++i) InsertEntry(list.GetNext(pos), passwords[i]);
  } catch (const _com_error& e) {
    ShowComError(e);
    return FALSE;
  }
  return TRUE;
}

BOOL CXMLEngine::ReplaceNetworkInfoTableItemToXML(CNetworkInfoTableXML& item) {
  if (!m_pXMLDoc || !m_pNetworkInfoTable) return FALSE;
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> list;
  GetNetworkInfoTableItemList(list);
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    CNetworkInfoTableXML& entry = list.GetNext(pos);
    if (entry.GetID() == item.GetID()) {
      entry = item;
      break;
    }
  }
  return RebuildTable(list);
}

BOOL CXMLEngine::DeleteNetworkInfoTableItemToXML(CNetworkInfoTableXML& item) {
  if (!m_pXMLDoc || !m_pNetworkInfoTable) return FALSE;
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> list;
  GetNetworkInfoTableItemList(list);
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION at = pos;
    CNetworkInfoTableXML& entry = list.GetNext(pos);
    if (entry.GetID() == item.GetID())
      list.RemoveAt(at);
    else if (entry.GetID() > item.GetID())
      entry.SetID(entry.GetID() - 1);
  }
  return RebuildTable(list);
}

BOOL CXMLEngine::SaveDocument(LPCTSTR lpszPath) {
  if (!m_pXMLDoc || !lpszPath) return FALSE;
  try {
    m_pXMLDoc->save(_variant_t(lpszPath));
  } catch (const _com_error& e) {
    ShowComError(e);
    return FALSE;
  }
  return TRUE;
}

BOOL CXMLEngine::SaveNetworkInfoTable(LPCTSTR lpszPath) { return SaveDocument(lpszPath); }

CString CXMLEngine::GetMessengerStyleSheetReference() {
  return FileUrl(CGlobalFunction::GetDataDir(TRUE) + kStyleSheetName);
}

void CXMLEngine::InitialMessengerContentsXML() {
  if (!CreateDocument(701)) return;
  try {
    m_pXMLDoc->Putasync(VARIANT_FALSE);
    m_pProcessingInstruction = m_pXMLDoc->createProcessingInstruction(_T("xml"), _T("version=\"1.0\" encoding=\"UTF-8\""));
    m_pXMLDoc->appendChild(m_pProcessingInstruction);
    CString strData;
    strData.Format(_T("type='text/xsl' href='%s'"), (LPCTSTR)GetMessengerStyleSheetReference());
    m_pProcessingInstruction = m_pXMLDoc->createProcessingInstruction(_T("xml-stylesheet"), (LPCTSTR)strData);
    m_pXMLDoc->appendChild(m_pProcessingInstruction);
    m_pRoot = m_pXMLDoc->createElement(_T("root"));
    m_pXMLDoc->appendChild(m_pRoot);
    m_pMessengerContents = m_pXMLDoc->createElement(_T("Messenger_Contents"));
    m_pRoot->appendChild(m_pMessengerContents);
  } catch (const _com_error& e) {
    ShowComError(e);
  }
}

void CXMLEngine::InsertMessengerContentsList(CList<CMessengerContentsForXML, CMessengerContentsForXML&>& list) {
  if (!m_pXMLDoc || !m_pMessengerContents) return;
  try {
    IXMLDOMNodeListPtr pOld = m_pXMLDoc->selectNodes(_T("//MESSENGER_CONTENTS_ID"));
    for (IXMLDOMNodePtr pNode = pOld->nextNode(); pNode; pNode = pOld->nextNode())
      m_pMessengerContents->removeChild(pNode);
    // The running number is the count of entries already in the document:
    // the old ones are gone, so it counts from 0.
    long nCount = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++nCount) {
      CMessengerContentsForXML& entry = list.GetNext(pos);
      m_pEntry = m_pXMLDoc->createElement(_T("MESSENGER_CONTENTS_ID"));
      m_pMessengerContents->appendChild(m_pEntry);
      CString strValue;
      strValue.Format(_T("%d"), (int)nCount);
      m_pEntry->setAttribute(_T("value"), _variant_t((LPCTSTR)strValue));
      AppendTextChild(m_pEntry, _T("title"), entry.GetTitle());
      AppendTextChild(m_pEntry, _T("number"), entry.GetNumber());
      AppendTextChild(m_pEntry, _T("date_time"), entry.GetDateTime());
      AppendTextChild(m_pEntry, _T("message"), entry.GetMessageW());
    }
  } catch (const _com_error& e) {
    ShowComError(e);
  }
}

BOOL CXMLEngine::SaveMessengerContentsToXMLFile(LPCTSTR lpszPath) {
  if (!m_pMessengerContents) return FALSE;
  return SaveDocument(lpszPath);
}
