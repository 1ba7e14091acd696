// The user-interface language from the locale, as a Windows language id.
#include <tav/resources.h>
#include <win/locale.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<LANGID> g_system{0};
std::atomic<LANGID> g_user{0};

struct Primary {
  const char* code;
  WORD primary;
};
// ISO 639 codes of the languages a Windows language id names.
constexpr Primary kPrimaries[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0a}, {"fi", 0x0b}, {"fr", 0x0c}, {"he", 0x0d}, {"hu", 0x0e},
    {"is", 0x0f}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14},
    {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1a}, {"sr", 0x1a},
    {"bs", 0x1a}, {"sk", 0x1b}, {"sq", 0x1c}, {"sv", 0x1d}, {"th", 0x1e}, {"tr", 0x1f}, {"ur", 0x20},
    {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27},
    {"fa", 0x29}, {"vi", 0x2a}, {"hy", 0x2b}, {"eu", 0x2d}, {"mk", 0x2f}, {"af", 0x36}, {"ka", 0x37},
    {"hi", 0x39}, {"ms", 0x3e}, {"kk", 0x3f}, {"sw", 0x41}, {"gl", 0x56},
};

struct Sub {
  WORD primary;
  const char* country;
  WORD sub;
};
// Sub-languages by country where the country changes it; any other country
// of a language gives its default sub-language 1.
constexpr Sub kSubs[] = {
    {0x04, "TW", 1}, {0x04, "CN", 2}, {0x04, "HK", 3}, {0x04, "SG", 4}, {0x04, "MO", 5},
    {0x07, "CH", 2}, {0x07, "AT", 3}, {0x07, "LU", 4}, {0x07, "LI", 5},
    {0x09, "US", 1}, {0x09, "GB", 2}, {0x09, "AU", 3}, {0x09, "CA", 4}, {0x09, "NZ", 5}, {0x09, "IE", 6},
    {0x09, "ZA", 7}, {0x09, "IN", 16},
    {0x0a, "ES", 3}, {0x0a, "MX", 2}, {0x0a, "GT", 4}, {0x0a, "CR", 5}, {0x0a, "PA", 6}, {0x0a, "DO", 7},
    {0x0a, "VE", 8}, {0x0a, "CO", 9}, {0x0a, "PE", 10}, {0x0a, "AR", 11}, {0x0a, "EC", 12}, {0x0a, "CL", 13},
    {0x0a, "UY", 14}, {0x0a, "PY", 15}, {0x0a, "BO", 16}, {0x0a, "SV", 17}, {0x0a, "HN", 18}, {0x0a, "NI", 19},
    {0x0a, "PR", 20}, {0x0a, "US", 21},
    {0x0c, "BE", 2}, {0x0c, "CA", 3}, {0x0c, "CH", 4}, {0x0c, "LU", 5}, {0x0c, "MC", 6},
    {0x10, "CH", 2}, {0x13, "BE", 2}, {0x1d, "FI", 2},
    {0x16, "BR", 1}, {0x16, "PT", 2},
};

LANGID FromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return tav::LanguageFromLocaleName(v);
  }
  return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

}  // namespace

namespace tav {

void SetSystemLanguage(LANGID language) { g_system = language; }
void SetUserUILanguage(LANGID language) { g_user = language; }

LANGID LanguageFromLocaleName(const char* locale) {
  const LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  if (!locale) return english;
  // language[_COUNTRY][.codeset][@modifier]
  std::string s(locale);
  s = s.substr(0, s.find_first_of(".@"));
  std::string lang = s.substr(0, s.find_first_of("_-"));
  std::string country = lang.size() < s.size() ? s.substr(lang.size() + 1) : std::string();
  for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Norwegian Nynorsk is the second sub-language of Norwegian.
  if (lang == "nn") return MAKELANGID(0x14, 2);
  // Serbian in Latin letters shares the primary language of Croatian.
  if (lang == "sr") return MAKELANGID(0x1a, 2);
  if (lang == "bs") return MAKELANGID(0x1a, 5);
  for (const Primary& p : kPrimaries) {
    if (lang != p.code) continue;
    WORD sub = SUBLANG_DEFAULT;
    for (const Sub& x : kSubs)
      if (x.primary == p.primary && country == x.country) sub = x.sub;
    // Spanish and Chinese without a country: the main country's variant.
    if (country.empty() && p.primary == 0x0a) sub = 3;
    if (country.empty() && p.primary == 0x04) sub = 2;
    if (country.empty() && p.primary == 0x16) sub = 2;
    return MAKELANGID(p.primary, sub);
  }
  return english;
}

}  // namespace tav

extern "C" {

LANGID GetSystemDefaultLangID() {
  LANGID v = g_system;
  return v ? v : FromEnvironment();
}
LANGID GetUserDefaultLangID() {
  LANGID v = g_user;
  return v ? v : FromEnvironment();
}
LANGID GetSystemDefaultUILanguage() { return GetSystemDefaultLangID(); }
LANGID GetUserDefaultUILanguage() { return GetUserDefaultLangID(); }
LCID GetSystemDefaultLCID() { return MAKELCID(GetSystemDefaultLangID(), SORT_DEFAULT); }
LCID GetUserDefaultLCID() { return MAKELCID(GetUserDefaultLangID(), SORT_DEFAULT); }

}  // extern "C"
