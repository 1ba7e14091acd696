// CXMLEngine: reads and writes the Internet profile table and builds the
// chat-history document, through the XML document object model. One engine
// holds one document; copies share it.
#pragma once

#include <afx.h>
#include <msxml2.h>

#include "MessengerContentsForXML.h"
#include "NetworkInfoTableXML.h"

class CWnd;

class AFX_EXT_CLASS CXMLEngine {
 public:
  CXMLEngine();
  CXMLEngine(const CXMLEngine& engine);
  ~CXMLEngine();
  CXMLEngine& operator=(const CXMLEngine& engine);

  void SetTargetWnd(CWnd* pWnd) { m_pTargetWnd = pWnd; }

  // ---- profile table ----
  // Loads the table; a file without "root" is replaced by the backup
  // "BackUpNetworkInfoTableData.xml" beside it (the damaged file is first
  // kept as "<name>.bad"), and a good load refreshes the backup. Without a
  // usable file the engine starts an empty table in memory.
  void LoadTargetNetworkInfoTableFile(LPCTSTR lpszPath);
  void GetNetworkInfoTableItemList(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& list);
  // The edits and the saves give FALSE when the document or the file was not
  // changed: no document, a password that cannot be protected with the
  // user's key (the last error tells why; the table stays as it was), or a
  // file that cannot be written.
  BOOL InsertNetworkInfoTableItemToXML(CNetworkInfoTableXML& item);
  BOOL InsertNetworkInfoTableItemListToXML(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& list);
  BOOL ReplaceNetworkInfoTableItemToXML(CNetworkInfoTableXML& item);
  BOOL DeleteNetworkInfoTableItemToXML(CNetworkInfoTableXML& item);
  BOOL SaveNetworkInfoTable(LPCTSTR lpszPath);

  // ---- chat history ----
  void InitialMessengerContentsXML();
  void InsertMessengerContentsList(CList<CMessengerContentsForXML, CMessengerContentsForXML&>& list);
  BOOL SaveMessengerContentsToXMLFile(LPCTSTR lpszPath);

 private:
  // The style-sheet reference of the chat document: a file URL of
  // "MessengerStyleSheet.xsl" in the data directory, percent-encoded so that
  // no quote, "&" or "<" is left in it.
  static CString GetMessengerStyleSheetReference();
  int CreateDocument(UINT nLine);
  BOOL SaveDocument(LPCTSTR lpszPath);
  void AppendTextChild(IXMLDOMElementPtr& pParent, LPCTSTR lpszName, LPCTSTR lpszText);
  void InsertEntry(CNetworkInfoTableXML& item, const CString& strPassword);
  BOOL RebuildTable(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& list);
  int TableHasBuiltInMark();

  IXMLDOMDocumentPtr m_pXMLDoc;
  IXMLDOMProcessingInstructionPtr m_pProcessingInstruction;
  IXMLDOMElementPtr m_pRoot;
  IXMLDOMElementPtr m_pMessengerContents;
  IXMLDOMElementPtr m_pNetworkInfoTable;
  IXMLDOMElementPtr m_pEntry;
  IXMLDOMElementPtr m_pChild;
  IXMLDOMTextPtr m_pText;
  CWnd* m_pTargetWnd;
  // The number of built-in profiles the table carries (its "*N" entry), so
  // that a rewrite keeps the mark.
  UINT m_nBuiltInCount;
};
