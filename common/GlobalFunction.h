// CGlobalFunction: the static utility class that every deliverable calls for
// logging, settings, folders, texts, the SMS PDU codec, phone numbers and
// string helpers. Its members are grouped by concern; each group is
// implemented in its own GlobalFunction<Group>.cpp, but the PDU codec, which
// lives in CSmsCodec (codec/SmsCodec.cpp).
#pragma once

#include <afx.h>

#include <string>

#include "LanguageID.h"
#include "codec/SmsCodec.h"

class CQVStatusLog;

// The Windows version classes of CGlobalFunction::GetOSVersion.
enum OS_VERSION {
  OS_VERSION_OTHER = 0,
  OS_VERSION_WIN98_ME = 1,
  OS_VERSION_WIN2000 = 2,
  OS_VERSION_WINXP = 3,
  OS_VERSION_WINXP_X64 = 4,
  OS_VERSION_SERVER2003 = 5,
  OS_VERSION_VISTA = 6,
  OS_VERSION_WIN7 = 7,
};

class AFX_EXT_CLASS CGlobalFunction {
 public:
  CGlobalFunction() {}
  ~CGlobalFunction() {}

  // ---- logging --------------------------------------------------------------
  // Registers the log that receives the file lines; a null pointer is ignored.
  static void SetLogPointer(CQVStatusLog* pLog);
  static void EnableFileLog(int bEnable);
  // Formats a message (at most 8191 characters), sends it to the debugger
  // output behind "VX_K5702: " and, when file logging is on and a log is
  // registered, appends it to that log as one line.
  static void DebugAndLogPrint(LPCTSTR lpszFormat, ...);
  // Shows "<code>: <system text>\n<caller> <number>" (at most 255 characters)
  // in an ownerless box titled "Error" with the information icon and OK.
  // The code is a system error code or an HRESULT.
  static void ShowErrorMsg(DWORD dwError, LPCTSTR lpszCaller, UINT nNumber);
  // (end of logging)

  // ---- settings, folders, version and shared values ------------------------
  // Settings live at HKEY_CURRENT_USER\software\<registry key>\<profile name>\<section>,
  // the registry key and profile name being those of the application object.
  // Without a registry key every read gives its default and every write 0.
  static UINT MyGetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  static CString MyGetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault);
  static BOOL MyWriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  // A null text deletes the value; a null entry deletes the section key.
  static BOOL MyWriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue,
                                   HKEY hRoot = HKEY_CURRENT_USER);

  // The program folder with its trailing backslash.
  static CString GetRunDir();
  static void GetRunDir(CString& strRunDir);
  // Both empty (and the failure logged) when the shell cannot give the folder.
  static CString GetCommonDocDir(int bAddBackslash);
  static CString GetDataDir(int bAddBackslash);

  // Who may use a file or folder: the permission bits of the owner, group
  // and others that ChangeFileSecurity puts on it.
  struct AccessList {
    DWORD dwCapacity = 100;  // bytes, as the list ChangeFileSecurity builds
    DWORD dwUsed = 8;        // the header
    int nEntries = 0;
    unsigned int uMode = 0;
  };
  // Well-known accounts of AddToACL.
  enum : int {
    SID_TYPE_WORLD = 1,           // everyone
    SID_TYPE_CREATOR_OWNER = 3,   // the owner
    SID_TYPE_ADMINISTRATORS = 26,
    SID_TYPE_USERS = 27,
  };
  // Gives the file, or the folder with everything in it, to its owner only
  // (folders 0700, files 0600). 1 on success, 0 (file left as it was) on failure.
  static int ChangeFileSecurity(LPCTSTR lpszPath);
  // Appends full access for the account; 0 when the account is unknown, the
  // entry cannot be allocated or the list is full.
  static int AddToACL(AccessList& acl, int nSidType);
  // There are no process privileges here: always 0 (nothing assigned).
  static int SetPrivilege(LPCTSTR lpszPrivilege, int bEnable);

  // The Windows version class, computed once from GetVersionEx.
  static OS_VERSION GetOSVersion();
  // The classification of the version table (serverR2: the SM_SERVERR2 metric).
  static OS_VERSION ClassifyOSVersion(DWORD dwPlatformId, DWORD dwMajor, DWORD dwMinor, BYTE wProductType,
                                      int nServerR2);
  // The theme library is not present here: the entry points stay null and
  // the theme calls do nothing.
  static void LoadingUXThemeLibrary();
  static void SetDefaultThemeing(HWND hWnd);
  static void CheckIsVistaAeroTheme(LPTSTR lpszThemeFileName);
  static int IsVistaAeroTheme();

  static void SetInternetProfileCount(UINT nCount);
  static UINT GetInternetProfileCount();
  static void SetUSIMFieldLimitValue(int nName, int nNumber, int nSecondText, int nEmail, int nGroup);
  static void GetUSIMFieldLimitValue(int& nName, int& nNumber, int& nSecondText, int& nEmail, int& nGroup);
  static void GetUSIMFieldDefaultLimitValue(int& nName, int& nNumber, int& nSecondText, int& nEmail, int& nGroup);
  static void SetFreeCountForUSIMMoveCopy(int nCount);
  static int GetFreeCountForUSIMMoveCopy();
  static void SetSendMessageDialogIsAlreadyLoadedOrNot(int bLoaded);
  static int IsTheSendMessageDialogIsNowLoadedOrNot();
  static void SetDriverType(int nType);
  static int IsWin7Driver();
  static void SetOriginalNetworkModeIndex(int nIndex);
  static int GetOriginalNetworkModeIndex();
  static void SetEmailSupport(int bSupport);
  static int GetEmailSupport();
  static void SetCPMS(int nStorage);
  static int GetCPMS();
  static void SetSelectNetworkByCops4(int bCops4);
  static int IsSelectNetworkByCops4();

 private:
  static HKEY MyGetAppRegistryKey(HKEY hRoot);
  static HKEY MyGetSectionKey(LPCTSTR lpszSection, HKEY hRoot);

 public:
  // (end of settings)

  // ---- language and texts ---------------------------------------------------
  // The language chosen at start and the full path of its library (empty when
  // the texts come from the default resources). The path is kept only when
  // it is not null.
  static void SetLanguageResourceModuleFullPathAndID(LPCTSTR lpszPath, _LANGUAGE_ID_FOR_RESOURCE eID);
  static CString GetLanguageResourceModuleFullPath();
  static _LANGUAGE_ID_FOR_RESOURCE GetLanguageResouceID();
  // Text and menu by id from the loaded language library, else from the
  // framework's resource chain (headed by Resource.dll). A text missing from
  // the language library is empty: there is no second try in English.
  static CString GetStringFromResource(UINT nID);
  // The caller owns the menu and destroys it; null when it does not exist.
  static HMENU GetMenuFromResource(UINT nID);
  // The language of the Windows user interface, by the table of languages.
  static _LANGUAGE_ID_FOR_RESOURCE DetectUILanguage();
  // 1 when wPrimaryLanguage is the primary language DetectUILanguage looks at.
  static int DetectUILanguage(WORD wPrimaryLanguage);
  // The display name of the current language.
  static CString GetLanguageResouceString();
  // "sysLocaleId = %d, sysLanguageId = %d, primaryLangId = %d, subLangId=%d".
  static CString GetOSLanguage();
  // Opens the help file of the current language on a topic (null: its
  // default page); null when the file or a viewer is missing.
  static HWND HtmlHelpW(HWND hwndCaller, LPCTSTR pszTopic);

  // The language library of an id ("LexipackGerman.dll"; null for the ids
  // without one) and its help file ("HelpFiles\German.chm"; null outside 0 to 23).
  static LPCTSTR GetLanguageLibraryName(int nID);
  static LPCTSTR GetLanguageHelpFileName(int nID);
  // The main program's language set-up at start, before any window exists:
  // loads Resource.dll from the program folder and makes it the resource
  // handle; reads Language\LanguageID (default DetectUILanguage); loads the
  // language library of ids 1 to 20 from the language folder beside
  // Resource.dll; turns ids 21, 22 and above 23 into 0; writes the id back
  // and stores the path and id. Returns 0 when all loaded, 1 when Resource.dll
  // failed ("Load Failed ResourceFile", nothing else done), 2 when the language
  // library failed (pMessage gets "Load Failed Language Resource File : <path>";
  // the texts then come from Resource.dll). The caller shows the message.
  static int LoadLanguageResources(CString* pMessage = nullptr);
  // (end of language)

  // ---- SMS PDU codec ----------------------------------------------------------
  // Forwarded to CSmsCodec (codec/SmsCodec.h), which documents them.
  using EEncodeMethod = CSmsCodec::EEncodeMethod;
  static constexpr EEncodeMethod ENCODE_7BIT = CSmsCodec::ENCODE_7BIT;
  static constexpr EEncodeMethod ENCODE_8BIT = CSmsCodec::ENCODE_8BIT;
  static constexpr EEncodeMethod ENCODE_UCS2 = CSmsCodec::ENCODE_UCS2;
  static int GetGSMCodeSize(LPCTSTR text) { return CSmsCodec::GetGSMCodeSize(text); }
  static int CheckIsGSM7BitCode(WCHAR ch) { return CSmsCodec::CheckIsGSM7BitCode(ch); }
  static BYTE CharToSevenBit2(WCHAR ch) { return CSmsCodec::CharToSevenBit2(ch); }
  static BYTE CharToSevenBit(BYTE ch) { return CSmsCodec::CharToSevenBit(ch); }
  static char CheckExtensionChar(WCHAR ch) { return CSmsCodec::CheckExtensionChar(ch); }
  static WCHAR SevenBitToChar(int escaped, int code) { return CSmsCodec::SevenBitToChar(escaped, code); }
  static int Encode7bit(std::string& out, LPCTSTR text, int header) {
    return CSmsCodec::Encode7bit(out, text, header); }
  static int Decode7bit(const std::string& userData, std::u16string& out, int header) {
    return CSmsCodec::Decode7bit(userData, out, header); }
  static int EncodeUCS2(std::string& out, LPCTSTR text, int header) {
    return CSmsCodec::EncodeUCS2(out, text, header); }
  static int DecodeUCS2(const std::string& userData, std::u16string& out, int header) {
    return CSmsCodec::DecodeUCS2(userData, out, header); }
  static int EncodePDUNumber(LPCTSTR number, std::string& out) {
    return CSmsCodec::EncodePDUNumber(number, out); }
  static CString DecodePDUNumber(const CString& number) { return CSmsCodec::DecodePDUNumber(number); }
  static std::u16string DecodePDUNumber(const std::string& number) {
    return CSmsCodec::DecodePDUNumber(number); }
  static int CheckSenderNumIsAlphabet(const CString& typeOfAddress, CString& address) {
    return CSmsCodec::CheckSenderNumIsAlphabet(typeOfAddress, address); }
  static int GSMDoulbeByteChecker(LPCTSTR text) { return CSmsCodec::GSMDoulbeByteChecker(text); }
  static int CalPageCount(LPCTSTR text) { return CSmsCodec::CalPageCount(text); }
  static int StringToInt(const CString& text) { return CSmsCodec::StringToInt(text); }
  static int StringToInt(const CString& text, int count) { return CSmsCodec::StringToInt(text, count); }
  static CString StringToUCS2(const CString& text) { return CSmsCodec::StringToUCS2(text); }
  static CString UntiCodeValueToString(const CString& hex) { return CSmsCodec::UntiCodeValueToString(hex); }
  static void ConvertHexToStr(BYTE value, char& high, char& low) {
    CSmsCodec::ConvertHexToStr(value, high, low); }
  static std::u16string ParseTimeStamp(const std::string& timeStamp) {
    return CSmsCodec::ParseTimeStamp(timeStamp); }
  static void SetMSCNumber(LPCTSTR number) { CSmsCodec::SetMSCNumber(number); }
  static int Compose(std::string& out, LPCTSTR text, LPCTSTR destination, LPCTSTR serviceCentre, EEncodeMethod method) {
    return CSmsCodec::Compose(out, text, destination, serviceCentre, method); }
  // (end of PDU codec)

  // ---- phone numbers ------------------------------------------------------------
  // The international dialling codes, in the order that decides which entry
  // matches first; entry i of the second table is "+" and entry i of the first.
  static constexpr int DIALLING_CODE_COUNT = 210;
  static const LPCTSTR DiallingCodeTable[DIALLING_CODE_COUNT];
  static const LPCTSTR DiallingCodeTableWithPlus[DIALLING_CODE_COUNT];

  // 1 when every character is a digit, '*', '+' or '-' (also when empty).
  static int IsNumberOnlyString(LPCTSTR text);
  // The number unchanged, in one process-wide copy valid until the next call
  // (user-interface thread only).
  static LPCTSTR InsertHypenInTheNumber(LPCTSTR number);
  // Whether two numbers, ';' and '-' removed, name the same party: equal
  // ignoring case, the same digits behind "+" or "00", or the same subscriber
  // by IsTheSamePhoneNumber. A number merely contained in another is not a
  // match.
  static int ComaprePhoneNumber(LPCTSTR first, LPCTSTR second);
  // The same subscriber: international prefix and dialling code, then one
  // trunk '0', stripped from both, then equal; two numbers that both carry a
  // dialling code must carry the same one.
  static int IsTheSamePhoneNumber(LPCTSTR first, LPCTSTR second);
  // The international form: "+" kept, "00" made "+", and "+" put before a
  // number that begins with a dialling code when it can be an international
  // number (8 to 15 digits and nothing else: short codes and local numbers
  // stay as they are).
  static CString MakeFullPhoneNumber(const CString& number);
  // A "+" number without its dialling code; others unchanged.
  static CString GetOnlyPhoneNumber(const CString& number);
  // (end of phone numbers)

  // ---- string helpers ---------------------------------------------------------
  // Splits an AT answer at lpszSeparator into trimmed fields appended to arr;
  // with bDropPrefix the text up to the first ':' (the command echo) goes
  // first. Returns the array's size.
  static int TokenizeToArray(CString strText, CStringArray& arr, LPCTSTR lpszSeparator, int bDropPrefix);
  // As TokenizeToArray, but a field that opens a double quote runs to the
  // closing one, separators included, and keeps its quotes.
  static int TokenizeToArray2(CString strText, CStringArray& arr, LPCTSTR lpszSeparator, int bDropPrefix);
  static int CommaTokenizeToArray(CString strText, CStringArray& arr);
  static int CommaTokenizeToArray2(CString strText, CStringArray& arr);
  // Drops the opening quote and keeps the text up to the next one.
  static void DeleteDoubleQuote(CString& str);
  // As DeleteDoubleQuote, only for a text that begins with a quote.
  static void DeleteDoubleQuoteEx(CString& str);
  // 1 for an empty or plausible e-mail address, else 0.
  static int CheckEmailFormat(CString strEmail);
  // UTF-8 to the ANSI code page. The unbounded form writes at most as many
  // bytes as the input holds, terminator included.
  static void UniToAnsi(const char* pszUtf8, char* pszAnsi);
  static void UniToAnsi(const char* pszUtf8, char* pszAnsi, unsigned long nSize);
  // ANSI to UTF-8 into nSize bytes, always terminated.
  static void AnsiToUni(const char* pszAnsi, char* pszUtf8, unsigned long nSize);
  // UTF-16 to UTF-8 (a surrogate pair gives 4 bytes); returns the bytes
  // written before the terminator. pszOut needs 3 * nCount + 1 bytes.
  static int UCS2toUTF8(const WCHAR* pszIn, int nCount, char* pszOut);
  // UTF-8 to UTF-16, not terminated; returns the units written. Reads no
  // further than the input's terminator.
  static int UTF8toUCS2(const char* pszIn, WCHAR* pszOut);
  // (end of string helpers)

  // ---- CSV and text files ---------------------------------------------------
  // (end of files)

 private:
  CGlobalFunction(const CGlobalFunction&) = delete;
  CGlobalFunction& operator=(const CGlobalFunction&) = delete;
};
