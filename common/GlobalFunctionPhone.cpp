// Phone-number rules of CGlobalFunction and the international dialling-code
// tables they normalise with.
#include "GlobalFunction.h"

#include <string>

// The order decides which entry matches first: "1" stands before the
// Caribbean codes, so those never match; entries with an inner "+" never match
// a number at all. The code 42 stands twice.
const LPCTSTR CGlobalFunction::DiallingCodeTable[DIALLING_CODE_COUNT] = {
    _T("1"), _T("1+246"), _T("1+242"), _T("1+345"), _T("1+441"), _T("1+664"), _T("1+758"),
    _T("1+787"), _T("1+808"), _T("1+809"), _T("7"), _T("20"), _T("27"), _T("30"), _T("31"),
    _T("32"), _T("33"), _T("34"), _T("36"), _T("39"), _T("39+6"), _T("40"), _T("41"), _T("42"),
    _T("42"), _T("43"), _T("44"), _T("45"), _T("46"), _T("47"), _T("48"), _T("49"), _T("51"),
    _T("52"), _T("53"), _T("54"), _T("55"), _T("56"), _T("57"), _T("58"), _T("60"), _T("61"),
    _T("61+94"), _T("61+916"), _T("62"), _T("63"), _T("64"), _T("65"), _T("66"), _T("81"), _T("82"),
    _T("84"), _T("86"), _T("90"), _T("91"), _T("92"), _T("94"), _T("95"), _T("98"), _T("212"),
    _T("213"), _T("216"), _T("218"), _T("220"), _T("221"), _T("222"), _T("223"), _T("224"),
    _T("225"), _T("226"), _T("227"), _T("228"), _T("229"), _T("230"), _T("231"), _T("232"),
    _T("233"), _T("234"), _T("235"), _T("236"), _T("237"), _T("238"), _T("239"), _T("240"),
    _T("241"), _T("242"), _T("243"), _T("244"), _T("245"), _T("246"), _T("247"), _T("248"),
    _T("249"), _T("250"), _T("251"), _T("252"), _T("253"), _T("254"), _T("255"), _T("256"),
    _T("257"), _T("258"), _T("260"), _T("261"), _T("262"), _T("263"), _T("264"), _T("265"),
    _T("266"), _T("267"), _T("268"), _T("269"), _T("290"), _T("291"), _T("297+8"), _T("298"),
    _T("299"), _T("350"), _T("351"), _T("352"), _T("353"), _T("354"), _T("355"), _T("356"),
    _T("357"), _T("358"), _T("359"), _T("370"), _T("371"), _T("372"), _T("373"), _T("374"),
    _T("375"), _T("376"), _T("377"), _T("381"), _T("385"), _T("386"), _T("387"), _T("389"),
    _T("423"), _T("500"), _T("501"), _T("502"), _T("503"), _T("504"), _T("505"), _T("506"),
    _T("507"), _T("509"), _T("590"), _T("591"), _T("592"), _T("593"), _T("594"), _T("595"),
    _T("597"), _T("598"), _T("599"), _T("670"), _T("671"), _T("672"), _T("673"), _T("674"),
    _T("675"), _T("676"), _T("677"), _T("678"), _T("679"), _T("680"), _T("682"), _T("683"),
    _T("684"), _T("685"), _T("686"), _T("687"), _T("688"), _T("689"), _T("691"), _T("692"),
    _T("850"), _T("852"), _T("853"), _T("855"), _T("856"), _T("871"), _T("872"), _T("873"),
    _T("874"), _T("876"), _T("880"), _T("886"), _T("960"), _T("961"), _T("962"), _T("963"),
    _T("964"), _T("965"), _T("966"), _T("967"), _T("968"), _T("969"), _T("971"), _T("972"),
    _T("973"), _T("974"), _T("975"), _T("976"), _T("977"), _T("994"),
};

const LPCTSTR CGlobalFunction::DiallingCodeTableWithPlus[DIALLING_CODE_COUNT] = {
    _T("+1"), _T("+1+246"), _T("+1+242"), _T("+1+345"), _T("+1+441"), _T("+1+664"), _T("+1+758"),
    _T("+1+787"), _T("+1+808"), _T("+1+809"), _T("+7"), _T("+20"), _T("+27"), _T("+30"), _T("+31"),
    _T("+32"), _T("+33"), _T("+34"), _T("+36"), _T("+39"), _T("+39+6"), _T("+40"), _T("+41"),
    _T("+42"), _T("+42"), _T("+43"), _T("+44"), _T("+45"), _T("+46"), _T("+47"), _T("+48"),
    _T("+49"), _T("+51"), _T("+52"), _T("+53"), _T("+54"), _T("+55"), _T("+56"), _T("+57"),
    _T("+58"), _T("+60"), _T("+61"), _T("+61+94"), _T("+61+916"), _T("+62"), _T("+63"), _T("+64"),
    _T("+65"), _T("+66"), _T("+81"), _T("+82"), _T("+84"), _T("+86"), _T("+90"), _T("+91"),
    _T("+92"), _T("+94"), _T("+95"), _T("+98"), _T("+212"), _T("+213"), _T("+216"), _T("+218"),
    _T("+220"), _T("+221"), _T("+222"), _T("+223"), _T("+224"), _T("+225"), _T("+226"), _T("+227"),
    _T("+228"), _T("+229"), _T("+230"), _T("+231"), _T("+232"), _T("+233"), _T("+234"), _T("+235"),
    _T("+236"), _T("+237"), _T("+238"), _T("+239"), _T("+240"), _T("+241"), _T("+242"), _T("+243"),
    _T("+244"), _T("+245"), _T("+246"), _T("+247"), _T("+248"), _T("+249"), _T("+250"), _T("+251"),
    _T("+252"), _T("+253"), _T("+254"), _T("+255"), _T("+256"), _T("+257"), _T("+258"), _T("+260"),
    _T("+261"), _T("+262"), _T("+263"), _T("+264"), _T("+265"), _T("+266"), _T("+267"), _T("+268"),
    _T("+269"), _T("+290"), _T("+291"), _T("+297+8"), _T("+298"), _T("+299"), _T("+350"),
    _T("+351"), _T("+352"), _T("+353"), _T("+354"), _T("+355"), _T("+356"), _T("+357"), _T("+358"),
    _T("+359"), _T("+370"), _T("+371"), _T("+372"), _T("+373"), _T("+374"), _T("+375"), _T("+376"),
    _T("+377"), _T("+381"), _T("+385"), _T("+386"), _T("+387"), _T("+389"), _T("+423"), _T("+500"),
    _T("+501"), _T("+502"), _T("+503"), _T("+504"), _T("+505"), _T("+506"), _T("+507"), _T("+509"),
    _T("+590"), _T("+591"), _T("+592"), _T("+593"), _T("+594"), _T("+595"), _T("+597"), _T("+598"),
    _T("+599"), _T("+670"), _T("+671"), _T("+672"), _T("+673"), _T("+674"), _T("+675"), _T("+676"),
    _T("+677"), _T("+678"), _T("+679"), _T("+680"), _T("+682"), _T("+683"), _T("+684"), _T("+685"),
    _T("+686"), _T("+687"), _T("+688"), _T("+689"), _T("+691"), _T("+692"), _T("+850"), _T("+852"),
    _T("+853"), _T("+855"), _T("+856"), _T("+871"), _T("+872"), _T("+873"), _T("+874"), _T("+876"),
    _T("+880"), _T("+886"), _T("+960"), _T("+961"), _T("+962"), _T("+963"), _T("+964"), _T("+965"),
    _T("+966"), _T("+967"), _T("+968"), _T("+969"), _T("+971"), _T("+972"), _T("+973"), _T("+974"),
    _T("+975"), _T("+976"), _T("+977"), _T("+994"),
};

namespace {

// The display copy handed out by InsertHypenInTheNumber.
std::u16string g_displayNumber;

std::u16string WithoutSeparators(LPCTSTR number) {
  std::u16string r;
  if (!number) return r;
  for (; *number; ++number)
    if (*number != u';' && *number != u'-') r.push_back(*number);
  return r;
}

bool StartsWith(const std::u16string& s, LPCTSTR prefix) {
  size_t n = std::char_traits<WCHAR>::length(prefix);
  return s.size() >= n && s.compare(0, n, prefix) == 0;
}

// The first entry of the "+" table that the number begins with, or null.
LPCTSTR PlusCodeOf(const std::u16string& s) {
  if (s.empty() || s[0] != u'+') return nullptr;
  for (LPCTSTR code : CGlobalFunction::DiallingCodeTableWithPlus)
    if (StartsWith(s, code)) return code;
  return nullptr;
}

// A number as its dialling code (empty for a national number) and the
// subscriber number behind it: international prefix and code stripped, then
// one trunk '0'.
struct Subscriber {
  std::u16string code;
  std::u16string number;
};

Subscriber SubscriberOf(LPCTSTR text) {
  Subscriber r;
  std::u16string s = WithoutSeparators(text);
  if (s.size() >= 2 && s[0] == u'0' && s[1] == u'0') s.replace(0, 2, u"+");
  if (LPCTSTR code = PlusCodeOf(s)) {
    r.code = code;
    s.erase(0, r.code.size());
  }
  if (!s.empty() && s[0] == u'0') s.erase(0, 1);
  r.number = std::move(s);
  return r;
}

// Two international numbers with different dialling codes are different
// subscribers even when the rest is the same.
bool SameSubscriber(LPCTSTR first, LPCTSTR second) {
  Subscriber a = SubscriberOf(first);
  Subscriber b = SubscriberOf(second);
  return a.number == b.number && (a.code.empty() || b.code.empty() || a.code == b.code);
}

bool IsDigits(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s.GetAt(i) < u'0' || s.GetAt(i) > u'9') return false;
  return true;
}

}  // namespace

int CGlobalFunction::IsNumberOnlyString(LPCTSTR text) {
  if (!text) return 1;
  for (; *text; ++text) {
    WCHAR c = *text;
    if (!((c >= u'0' && c <= u'9') || c == u'*' || c == u'+' || c == u'-')) return 0;
  }
  return 1;
}

LPCTSTR CGlobalFunction::InsertHypenInTheNumber(LPCTSTR number) {
  g_displayNumber = number ? number : u"";
  return g_displayNumber.c_str();
}

int CGlobalFunction::ComaprePhoneNumber(LPCTSTR first, LPCTSTR second) {
  const std::u16string a = WithoutSeparators(first);
  const std::u16string b = WithoutSeparators(second);
  if (a.empty() || b.empty()) return 0;
  if (CString(a).CompareNoCase(CString(b).GetString()) == 0) return 1;
  // One number with an international prefix in front of the other's digits.
  const std::u16string& longer = a.size() > b.size() ? a : b;
  const std::u16string& shorter = a.size() > b.size() ? b : a;
  const size_t extra = longer.size() - shorter.size();
  if (longer.compare(extra, shorter.size(), shorter) == 0 &&
      ((extra == 1 && longer[0] == u'+') || (extra == 2 && longer[0] == u'0' && longer[1] == u'0')))
    return 1;
  // Otherwise only the same subscriber in national and international form;
  // a number merely contained in another belongs to someone else.
  return SameSubscriber(first, second) ? 1 : 0;
}

int CGlobalFunction::IsTheSamePhoneNumber(LPCTSTR first, LPCTSTR second) {
  return SameSubscriber(first, second) ? 1 : 0;
}

CString CGlobalFunction::MakeFullPhoneNumber(const CString& number) {
  if (number.GetLength() > 0 && number.GetAt(0) == u'+') return number;
  if (number.GetLength() >= 2 && number.GetAt(0) == u'0' && number.GetAt(1) == u'0')
    return _T("+") + number.Mid(2);
  // Without the type of address, only a number that can be international
  // (E.164: at most 15 digits; fewer than 8 are short codes and local
  // numbers) is taken for one when it begins with a dialling code.
  const int length = number.GetLength();
  if (length < 8 || length > 15 || !IsDigits(number)) return number;
  for (LPCTSTR code : DiallingCodeTable)
    if (StartsWith(number.str(), code)) return _T("+") + number;
  return number;
}

CString CGlobalFunction::GetOnlyPhoneNumber(const CString& number) {
  if (LPCTSTR code = PlusCodeOf(number.str()))
    return number.Mid((int)std::char_traits<WCHAR>::length(code));
  return number;
}
