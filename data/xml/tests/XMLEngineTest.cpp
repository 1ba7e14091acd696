/*
 * Drives the XML engine end to end: builds profile or chat lists, lets the engine write them to
 * disk, then checks the raw bytes and what a second engine reads back. Tests on the fixture run in
 * a folder named after the test, with COM started before the body and stopped after it. Small
 * helpers build items and raw XML and turn lists into plain vectors, while the capture class
 * answers message boxes and keeps log lines. Some tests change state of the whole process, such as
 * the root folder variable, the key file or the COM start, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <tav/kernel.h>
#include <tav/roots.h>
#include <tav/user.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "GlobalFunction.h"
#include "TestPrograms.h"
#include "TestRoot.h"
#include "XMLEngine.h"

namespace fs = std::filesystem;

namespace {

// The second template argument is a plain reference, so AddTail needs a named object. A temporary
// such as the result of Profile() cannot be passed to it directly.
typedef CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> ProfileList;
typedef CList<CMessengerContentsForXML, CMessengerContentsForXML&> ChatList;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error, so a
// comparison with expected text then fails in the normal way.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the former content. The stream closes on return, so the bytes are in the file before an
// engine opens it.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Narrow text is UTF-8 here.
CString W(const std::string& utf8) { return CString(utf8.c_str()); }

// Takes the item by value to give a temporary a name, which the list's reference parameter can
// then bind to.
template <class L, class T>
void Add(L& list, T item) {
  list.AddTail(item);
}

// Turns null into a visible marker, so a getter that returns null fails a comparison with an empty
// text instead of crashing the test.
std::u16string S(LPCTSTR p) { return p ? std::u16string(p) : u"<null>"; }

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Message boxes and log lines of the engine, answered and kept.
class Capture {
 public:
  // Both hooks hold a pointer to this object, so it must stay in place while they are set.
  // Answering IDOK at once lets a test run on where a real box would wait for the user.
  Capture() {
    tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
      boxes.push_back(text ? text : u"");
      return IDOK;
    });
    TavSetDebugOutputHook([this](const char16_t* text) {
      std::lock_guard<std::mutex> lock(m_lock);
      log.push_back(text);
    });
  }
  // Clears the hooks and does not bring back earlier ones, so the lifetimes of two captures must
  // not overlap. The body runs before the vectors and the mutex are destroyed, so the hooks are
  // gone by then.
  ~Capture() {
    tav::SetMessageBoxHook(nullptr);
    TavSetDebugOutputHook(nullptr);
  }
  // Looks for a part of a line, so a test need not repeat the whole text. It takes the same lock
  // as the hook, because a line could arrive from another thread while the vector is walked.
  bool Logged(const std::u16string& part) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& l : log)
      if (l.find(part) != std::u16string::npos) return true;
    return false;
  }
  std::vector<std::u16string> boxes;
  std::vector<std::u16string> log;

 private:
  std::mutex m_lock;
};

// The fixed texts hold "&", "<", ">" and quotes to exercise escaping, and an empty second DNS to
// exercise empty elements. Tests vary the id, the network, the APN and the password, which is
// empty unless given.
CNetworkInfoTableXML Profile(UINT id, const char16_t* mccmnc, const char16_t* apn, const char16_t* password = u"") {
  CNetworkInfoTableXML p;
  p.SetID(id);
  p.SetMCCMNC(mccmnc);
  p.SetCountry(u"Korea");
  p.SetConnectName(u"Connect & <go>");
  p.SetProviderName(u"SK \"Telecom\"");
  p.SetSecurityProtocol(u"CHAP");
  p.SetAPN(apn);
  p.SetUserName(u"user");
  p.SetPassword(password);
  p.SetPrimaryDNS(u"1.1.1.1");
  p.SetSecondDNS(u"");
  p.SetPhoneNumber(u"*99#");
  p.SetQosMin(u"1,0,0,0,0,0");
  p.SetQosRequest(u"1,2,3,4,5,6");
  return p;
}

// GetNext returns the current element and moves pos on, so pos becomes null after the last one and
// an empty list gives an empty vector.
std::vector<UINT> Ids(ProfileList& list) {
  std::vector<UINT> ids;
  for (POSITION pos = list.GetHeadPosition(); pos;) ids.push_back(list.GetNext(pos).GetID());
  return ids;
}

std::vector<std::u16string> Apns(ProfileList& list) {
  std::vector<std::u16string> apns;
  for (POSITION pos = list.GetHeadPosition(); pos;) apns.push_back(S(list.GetNext(pos).GetAPN()));
  return apns;
}

// Puts its arguments into the XML unescaped. A test can thus choose the order of the attributes,
// leave one out or add entity references, but must pass text that is already valid markup.
std::string Entry(const std::string& attrs, const std::string& apn, const std::string& extra = "") {
  return "<NetworkInfoTableID " + attrs + "><country>KR</country><apn>" + apn + "</apn>" + extra +
         "</NetworkInfoTableID>";
}

// Uses the same declaration and nesting as a table saved by the engine, without line breaks
// between elements.
std::string Table(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Network_Info_table>" + entries +
         "</Network_Info_table></root>";
}

// Gives a test a fresh folder and a running COM, without which the engine cannot create its
// document. A fatal failure in SetUp skips the test body.
class XMLEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    m_dir = tavtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The count belongs to the process, so a value left by an earlier test could otherwise pass
    // for one read from the file.
    CGlobalFunction::SetInternetProfileCount(0);
  }
  // Engines and document pointers local to a test body are destroyed before this runs, so they
  // release their interfaces while COM is still up.
  void TearDown() override { CoUninitialize(); }

  std::string Path(const char* name) { return m_dir + "/" + name; }
  // The table path as the system writes it, with backslashes.
  CString TablePath() {
    std::string p = Path("NetworkInfoTableData.xml");
    // The engine gets backslashes while the checks open the same file with slashes, so the tests
    // also cover the path conversion.
    for (char& c : p)
      if (c == '/') c = '\\';
    return W(p);
  }

  std::string m_dir;
};

TEST_F(XMLEngineTest, SavedTableHasTheFileFormatAndReadsBackEqual) {
  Capture capture;
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());  // no file: a new table
  CNetworkInfoTableXML a = Profile(1, u"45005", u"web.sktelecom.com", u"s3cret&<pw>");
  CNetworkInfoTableXML b = Profile(2, u"45006", u"lte.lguplus.co.kr");
  ProfileList two;
  two.AddTail(a);
  two.AddTail(b);
  engine.InsertNetworkInfoTableItemListToXML(two);
  engine.SaveNetworkInfoTable(TablePath());

  // Finding the text at position 0 means that the file begins with it. The expected text stops
  // after "dpapi:" because the protected bytes behind it are not fixed here.
  std::string file = ReadAll(Path("NetworkInfoTableData.xml"));
  EXPECT_EQ(0u, file.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Network_Info_table>"
                          "<NetworkInfoTableID value=\"1\" mccmnc=\"45005\"><country>Korea</country>"
                          "<connect_name>Connect &amp; &lt;go&gt;</connect_name>"
                          "<provider_name>SK \"Telecom\"</provider_name><sp>CHAP</sp>"
                          "<apn>web.sktelecom.com</apn><user_name>user</user_name><password>dpapi:"))
      << file;
  EXPECT_EQ(std::string::npos, file.find("s3cret"));
  // This is the tail of the second entry. An empty password is written as an empty element,
  // without the "dpapi:" mark.
  EXPECT_NE(std::string::npos, file.find("<password></password><primary_dns>1.1.1.1</primary_dns>"
                                         "<second_dns></second_dns><phonenumber>*99#</phonenumber>"
                                         "<qos_min>1,0,0,0,0,0</qos_min><qos_request>1,2,3,4,5,6</qos_request>"
                                         "</NetworkInfoTableID></Network_Info_table></root>"));
  // The table is one single line: no indentation is added between the elements.
  EXPECT_EQ(std::string::npos, file.find('\n'));

  CXMLEngine reader;
  reader.LoadTargetNetworkInfoTableFile(TablePath());
  ProfileList back;
  reader.GetNetworkInfoTableItemList(back);
  ASSERT_EQ(2, back.GetCount());
  EXPECT_EQ((std::vector<UINT>{1, 2}), Ids(back));
  EXPECT_EQ(1, back.GetHead() == a);
  EXPECT_EQ(u"s3cret&<pw>", S(back.GetHead().GetPassword()));
  EXPECT_EQ(1, back.GetTail() == b);
  // The capture has been active since before the first load, so this also shows that loading a
  // path with no file opens no box.
  EXPECT_TRUE(capture.boxes.empty());
  // A good load refreshes the backup.
  EXPECT_EQ(file, ReadAll(Path("BackUpNetworkInfoTableData.xml")));
}

TEST(NetworkInfoTableXMLTest, SettersRefuseBadTextsAndComparisonIgnoresCaseAndId) {
  Capture capture;
  CNetworkInfoTableXML p = Profile(4, u"45005", u"web");
  // The order of this array is the order in which the boxes are expected below. A new setter needs
  // an entry in both lists.
  void (CNetworkInfoTableXML::*setters[])(LPCTSTR) = {
      &CNetworkInfoTableXML::SetMCCMNC,          &CNetworkInfoTableXML::SetCountry,
      &CNetworkInfoTableXML::SetConnectName,     &CNetworkInfoTableXML::SetProviderName,
      &CNetworkInfoTableXML::SetSecurityProtocol, &CNetworkInfoTableXML::SetAPN,
      &CNetworkInfoTableXML::SetUserName,        &CNetworkInfoTableXML::SetPassword,
      &CNetworkInfoTableXML::SetPrimaryDNS,      &CNetworkInfoTableXML::SetSecondDNS,
      &CNetworkInfoTableXML::SetPhoneNumber,     &CNetworkInfoTableXML::SetQosMin,
      &CNetworkInfoTableXML::SetQosRequest};
  CNetworkInfoTableXML before = p;
  // A null text must leave the field as it was and open one box. The copy taken before the loop is
  // what the object is compared with.
  for (auto setter : setters) (p.*setter)(nullptr);
  EXPECT_EQ(1, p == before);
  EXPECT_EQ(u"web", S(p.GetAPN()));
  // The texts are compared letter for letter, so a change to a message in the class must be made
  // here as well.
  EXPECT_EQ((std::vector<std::u16string>{
                u"Invalid MCC/MNC in Network Info table", u"Invalid Contry Name in Network Info table",
                u"Invalid Connect Name in Network Info table", u"Invalid Privider Name in Network Info table",
                u"Invalid SecurityProtocol in Network Info table", u"Invalid APN in Network Info table",
                u"Invalid User Name in Network Info table", u"Invalid Password in Network Info table",
                u"Invalid Primary DNS in Network Info table", u"Invalid Second DNS in Network Info table",
                u"Invalid Phone Number in Network Info table", u"Invalid Qos Min in Network Info table",
                u"Invalid Qos Requset in Network Info table"}),
            capture.boxes);

  // The copy takes over id 4. After that a different id and "WEB" for "web" still compare equal,
  // while another QoS request does not.
  CNetworkInfoTableXML q = p;
  EXPECT_EQ(4u, q.GetID());
  q.SetID(9);
  q.SetAPN(u"WEB");
  EXPECT_EQ(1, q == p);
  q.SetQosRequest(u"other");
  EXPECT_EQ(0, q == p);
}

TEST_F(XMLEngineTest, CopiesOfAnEngineShareItsDocument) {
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  // One engine gets the document through the copy constructor, the other through assignment;
  // neither loads a file itself.
  CXMLEngine copy(engine), assigned;
  assigned = engine;
  CNetworkInfoTableXML a = Profile(1, u"45005", u"by copy"), b = Profile(2, u"45005", u"by assigned");
  copy.InsertNetworkInfoTableItemToXML(a);
  assigned.InsertNetworkInfoTableItemToXML(b);
  // The list is read through the first engine, which inserted nothing, so both entries can come
  // only from the shared document. They keep the order of insertion.
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ((std::vector<std::u16string>{u"by copy", u"by assigned"}), Apns(list));
}

// An id written as "*12" is read as 12 and also sets the count of built-in profiles to 12. A
// rewrite must put the star back, or the next load would no longer find the count.
TEST_F(XMLEngineTest, BuiltInCountIsReadAndKeptByEveryRewrite) {
  WriteAll(Path("NetworkInfoTableData.xml"),
           Table(Entry("value=\"*12\" mccmnc=\"45005\"", "a") + Entry("value=\"13\" mccmnc=\"45006\"", "b")));
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ((std::vector<UINT>{12, 13}), Ids(list));
  EXPECT_EQ(12u, CGlobalFunction::GetInternetProfileCount());

  // This is a copy of the list item. Its id 13 selects the entry to replace, and the change
  // reaches the document only through the call below.
  CNetworkInfoTableXML edited = list.GetTail();
  edited.SetAPN(u"b2");
  engine.ReplaceNetworkInfoTableItemToXML(edited);
  engine.SaveNetworkInfoTable(TablePath());
  std::string file = ReadAll(Path("NetworkInfoTableData.xml"));
  EXPECT_EQ(1u, Count(file, "value=\"*12\""));
  EXPECT_NE(std::string::npos, file.find("<apn>b2</apn>"));

  // The next start still knows the count.
  CGlobalFunction::SetInternetProfileCount(0);
  // The count was just set back to 0, so the 12 expected below must have come from the saved file.
  CXMLEngine again;
  again.LoadTargetNetworkInfoTableFile(TablePath());
  // The list still holds the two items of the first read. The exact match below shows that the
  // call replaces the content instead of adding to it.
  again.GetNetworkInfoTableItemList(list);
  EXPECT_EQ(12u, CGlobalFunction::GetInternetProfileCount());
  EXPECT_EQ((std::vector<UINT>{12, 13}), Ids(list));
}

// Covers attributes in either order, element names in another case, an unknown element to skip, a
// password without a mark, an empty element and an entry with no network attribute.
TEST_F(XMLEngineTest, EntriesAreReadByAttributeAndElementName) {
  WriteAll(Path("NetworkInfoTableData.xml"),
           Table(Entry("mccmnc=\"45005\" value=\"7\"", "first") +
                 "<NetworkInfoTableID value=\"8\" mccmnc=\"310410\"><APN>upper</APN><Unknown>x</Unknown>"
                 "<PassWord>clear</PassWord><user_name/></NetworkInfoTableID>" +
                 Entry("value=\"x9\"", "nonumber")));
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  ASSERT_EQ(3, list.GetCount());
  // "x9" does not begin with a digit and reads as id 0, yet the entry stays in the list.
  EXPECT_EQ((std::vector<UINT>{7, 8, 0}), Ids(list));
  EXPECT_EQ(u"45005", S(list.GetHead().GetMCCMNC()));
  EXPECT_EQ((std::vector<std::u16string>{u"first", u"upper", u"nonumber"}), Apns(list));
  POSITION pos = list.FindIndex(1);
  EXPECT_EQ(u"clear", S(list.GetAt(pos).GetPassword()));
  EXPECT_EQ(u"", S(list.GetAt(pos).GetUserNameW()));
  // An absent attribute gives an empty text, not null; a null would show up here as the marker of
  // S().
  EXPECT_EQ(u"", S(list.GetTail().GetMCCMNC()));
}

TEST_F(XMLEngineTest, DeleteRenumbersAndReplaceOfAnUnknownIdChangesNothing) {
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  const char16_t* apns[] = {u"a1", u"a2", u"a3", u"a4", u"a5"};
  for (UINT id = 1; id <= 5; ++id) {
    CNetworkInfoTableXML p = Profile(id, u"45005", apns[id - 1]);
    engine.InsertNetworkInfoTableItemToXML(p);
  }
  engine.SaveNetworkInfoTable(TablePath());
  std::string before = ReadAll(Path("NetworkInfoTableData.xml"));

  // No entry has the id 42, so the replace must neither add one nor touch another; the saved file
  // is compared byte for byte.
  CNetworkInfoTableXML unknown = Profile(42, u"1", u"zzz");
  engine.ReplaceNetworkInfoTableItemToXML(unknown);
  engine.SaveNetworkInfoTable(TablePath());
  EXPECT_EQ(before, ReadAll(Path("NetworkInfoTableData.xml")));

  // The other key fields are empty on purpose: the id alone selects the entry to delete. The
  // entries behind it move up, so a4 goes from id 4 to 3 and a5 from 5 to 4.
  CNetworkInfoTableXML third = Profile(3, u"", u"");
  engine.DeleteNetworkInfoTableItemToXML(third);
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ((std::vector<UINT>{1, 2, 3, 4}), Ids(list));
  EXPECT_EQ((std::vector<std::u16string>{u"a1", u"a2", u"a4", u"a5"}), Apns(list));

  CNetworkInfoTableXML second = Profile(2, u"45005", u"replaced");
  engine.ReplaceNetworkInfoTableItemToXML(second);
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ((std::vector<std::u16string>{u"a1", u"replaced", u"a4", u"a5"}), Apns(list));
}

// The damaged text breaks off inside a tag. The load must set that file aside before the backup
// overwrites it, and must not refresh the backup from it, or the good copy would be lost.
TEST_F(XMLEngineTest, DamagedTableIsRestoredFromTheBackupAndKeptBesideIt) {
  std::string good = Table(Entry("value=\"1\" mccmnc=\"45005\"", "restored"));
  std::string damaged = "<?xml version=\"1.0\"?><root><Network_Info_table><NetworkInfo";
  WriteAll(Path("BackUpNetworkInfoTableData.xml"), good);
  WriteAll(Path("NetworkInfoTableData.xml"), damaged);
  Capture capture;
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ((std::vector<std::u16string>{u"restored"}), Apns(list));
  EXPECT_EQ(good, ReadAll(Path("NetworkInfoTableData.xml")));
  EXPECT_EQ(good, ReadAll(Path("BackUpNetworkInfoTableData.xml")));
  EXPECT_EQ(damaged, ReadAll(Path("NetworkInfoTableData.xml.bad")));
  // With a usable backup the user is not disturbed; the log line alone tells where the damaged
  // file went.
  EXPECT_TRUE(capture.boxes.empty());
  EXPECT_TRUE(capture.Logged(u"NetworkInfoTableData.xml.bad"));
}

TEST_F(XMLEngineTest, DamagedTableWithoutBackupGivesAnEmptyTableAndTheMessage) {
  WriteAll(Path("NetworkInfoTableData.xml"), "<root");
  Capture capture;
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  ASSERT_EQ(1u, capture.boxes.size());
  // The expected text comes from the same string resource, so rewording the message does not break
  // the test.
  EXPECT_EQ(S(CGlobalFunction::GetStringFromResource(238)), capture.boxes[0]);
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ(0, list.GetCount());
  EXPECT_EQ("<root", ReadAll(Path("NetworkInfoTableData.xml.bad")));
  // The new table is usable and replaces the file at the next save.
  CNetworkInfoTableXML p = Profile(1, u"45005", u"fresh");
  engine.InsertNetworkInfoTableItemToXML(p);
  engine.SaveNetworkInfoTable(TablePath());
  CXMLEngine reader;
  reader.LoadTargetNetworkInfoTableFile(TablePath());
  reader.GetNetworkInfoTableItemList(list);
  EXPECT_EQ((std::vector<std::u16string>{u"fresh"}), Apns(list));
}

// A password without the "dpapi:" mark is taken as clear text. Rewriting the entry stores it
// protected, even when nothing in the item was changed.
TEST_F(XMLEngineTest, ClearPasswordLoadsAndIsWrittenProtected) {
  WriteAll(Path("NetworkInfoTableData.xml"),
           Table(Entry("value=\"1\" mccmnc=\"45005\"", "a", "<password>plain pw</password>")));
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ(u"plain pw", S(list.GetHead().GetPassword()));
  engine.ReplaceNetworkInfoTableItemToXML(list.GetHead());
  engine.SaveNetworkInfoTable(TablePath());
  std::string file = ReadAll(Path("NetworkInfoTableData.xml"));
  EXPECT_EQ(std::string::npos, file.find("plain pw"));
  EXPECT_NE(std::string::npos, file.find("<password>dpapi:"));
  CXMLEngine reader;
  reader.LoadTargetNetworkInfoTableFile(TablePath());
  reader.GetNetworkInfoTableItemList(list);
  EXPECT_EQ(u"plain pw", S(list.GetHead().GetPassword()));
}

TEST_F(XMLEngineTest, AnotherUsersPasswordReadsEmptyAndIsKeptAsStored) {
  {
    CXMLEngine engine;
    engine.LoadTargetNetworkInfoTableFile(TablePath());
    CNetworkInfoTableXML p = Profile(1, u"45005", u"a", u"theirs");
    engine.InsertNetworkInfoTableItemToXML(p);
    engine.SaveNetworkInfoTable(TablePath());
  }
  std::string written = ReadAll(Path("NetworkInfoTableData.xml"));
  size_t at = written.find("<password>");
  // The piece runs from the opening tag up to the closing one, which is left out. The later search
  // adds the closing tag, so a longer stored text would not match.
  std::string stored = written.substr(at, written.find("</password>") - at);

  // Another user: another config folder, so another key.
  std::string root = std::getenv("TAVRINO_ROOT");
  setenv("TAVRINO_ROOT", tavtest::FreshDir("other-user-root").c_str(), 1);
  {
    Capture capture;
    CXMLEngine engine;
    engine.LoadTargetNetworkInfoTableFile(TablePath());
    ProfileList list;
    engine.GetNetworkInfoTableItemList(list);
    EXPECT_EQ(u"", S(list.GetHead().GetPassword()));
    EXPECT_TRUE(capture.Logged(u"[INTERNET][WARNING] The password of profile 1 cannot be read"));
    // The edit sends back the empty password it was shown. The engine must read this as "not
    // changed" and keep the stored text, or the first user would lose the password.
    CNetworkInfoTableXML edited = list.GetHead();
    edited.SetAPN(u"edited");
    edited.SetPassword(u"");  // a form gives back the empty password it showed
    engine.ReplaceNetworkInfoTableItemToXML(edited);
    engine.SaveNetworkInfoTable(TablePath());
    std::string file = ReadAll(Path("NetworkInfoTableData.xml"));
    EXPECT_NE(std::string::npos, file.find(stored + "</password>"));
    EXPECT_NE(std::string::npos, file.find("<apn>edited</apn>"));
    // A new password replaces it.
    edited.SetPassword(u"mine");
    engine.ReplaceNetworkInfoTableItemToXML(edited);
    engine.GetNetworkInfoTableItemList(list);
    EXPECT_EQ(u"mine", S(list.GetHead().GetPassword()));
    EXPECT_EQ(std::string::npos, ReadAll(Path("NetworkInfoTableData.xml")).find("mine"));
  }
  setenv("TAVRINO_ROOT", root.c_str(), 1);
  // Its owner still reads it.
  CXMLEngine owner;
  // The password "mine" went into the other engine's document but was not saved, so the file still
  // holds the first user's protected text, and the old root brings back the key for it.
  owner.LoadTargetNetworkInfoTableFile(TablePath());
  ProfileList list;
  owner.GetNetworkInfoTableItemList(list);
  EXPECT_EQ(u"theirs", S(list.GetHead().GetPassword()));
}

TEST_F(XMLEngineTest, TheTemplateOfTheProgramFolderLoadsWithItsBuiltInCount) {
  // A first start copies the template from the program folder.
  std::string tmpl = tavtest::InstallProgramData() + "/NetworkInfoTableData.xml";
  ASSERT_TRUE(fs::exists(tmpl)) << tmpl;
  EXPECT_EQ(tmpl, tav::FromWindowsPath(CGlobalFunction::GetRunDir().GetString()).string() + "NetworkInfoTableData.xml");
  // Works on a copy, because a load writes a backup beside the file it reads.
  fs::copy_file(tmpl, Path("NetworkInfoTableData.xml"));
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  ASSERT_GT(list.GetCount(), 100);
  // The count equals the number of entries, so the template consists of built-in profiles alone.
  EXPECT_EQ((UINT)list.GetCount(), CGlobalFunction::GetInternetProfileCount());
  bool found = false;
  UINT expected = 1;
  // One flag for the whole walk gives a single failure instead of one for each entry. After the
  // first wrong id it stays false and the expected number is no longer raised.
  bool numbered = true;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    CNetworkInfoTableXML& p = list.GetNext(pos);
    numbered = numbered && p.GetID() == expected++;
    // Network ids in the form the SIM's lookup asks for.
    if (S(p.GetMCCMNC()) == u"450-05" && !S(p.GetAPN()).empty()) found = true;
  }
  EXPECT_TRUE(numbered);
  EXPECT_TRUE(found);
}

TEST_F(XMLEngineTest, EngineWithoutADocumentDoesNothing) {
  // Takes back the CoInitialize of SetUp. The matching call at the end of the test is needed so
  // that TearDown has a start to undo.
  CoUninitialize();  // creation now fails
  Capture capture;
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  ASSERT_EQ(1u, capture.boxes.size());
  // The two places that ask for a document show different texts, so a box tells whether the table
  // or the chat history failed.
  EXPECT_NE(std::u16string::npos, capture.boxes[0].find(u".\\XMLEngine 63"));
  ProfileList list;
  // The list starts with one item, so the count of 0 below shows that the call empties it even
  // without a document.
  Add(list, Profile(1, u"1", u"x"));
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ(0, list.GetCount());
  engine.SaveNetworkInfoTable(TablePath());
  EXPECT_FALSE(fs::exists(Path("NetworkInfoTableData.xml")));
  engine.InitialMessengerContentsXML();
  EXPECT_NE(std::u16string::npos, capture.boxes.back().find(u".\\XMLEngine 701"));
  ChatList chat;
  engine.InsertMessengerContentsList(chat);
  engine.SaveMessengerContentsToXMLFile(W(Path("chat.xml")));
  EXPECT_FALSE(fs::exists(Path("chat.xml")));
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
}

// The load finds no file and opens no box, so the one box counted here belongs to the save. The
// engine does not create the folders of the path.
TEST_F(XMLEngineTest, SaveIntoAMissingFolderShowsTheError) {
  Capture capture;
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  engine.SaveNetworkInfoTable(W(Path("no/such/folder/table.xml")));
  EXPECT_EQ(1u, capture.boxes.size());
}

CMessengerContentsForXML Chat(const char16_t* title, const char16_t* message) {
  CMessengerContentsForXML c;
  c.SetTitle(title);
  c.SetNumber(u"010-1");
  c.SetDateTime(u"2026-12-31 10:00");
  c.SetMessage(message);
  return c;
}

TEST_F(XMLEngineTest, ChatDocumentHoldsOnlyTheLastListNumberedFromZero) {
  CXMLEngine engine;
  engine.InitialMessengerContentsXML();
  ChatList three;
  Add(three, Chat(u"me", u"a < b & c"));
  Add(three, Chat(u"Anna", u"line\none"));
  Add(three, Chat(u"me", u"third"));
  engine.InsertMessengerContentsList(three);
  engine.SaveMessengerContentsToXMLFile(W(Path("three.xml")));
  std::string file = ReadAll(Path("three.xml"));
  EXPECT_NE(std::string::npos,
            file.find("<root><Messenger_Contents><MESSENGER_CONTENTS_ID value=\"0\"><title>me</title>"
                      "<number>010-1</number><date_time>2026-12-31 10:00</date_time>"
                      "<message>a &lt; b &amp; c</message></MESSENGER_CONTENTS_ID>"
                      "<MESSENGER_CONTENTS_ID value=\"1\">"));
  EXPECT_NE(std::string::npos, file.find("<MESSENGER_CONTENTS_ID value=\"2\">"));

  // The engine still holds the three messages of the first save. Finding two start tags, numbered
  // from 0 again, shows that an insert replaces the former list.
  ChatList two;
  Add(two, Chat(u"x", u"1"));
  Add(two, Chat(u"y", u"2"));
  engine.InsertMessengerContentsList(two);
  engine.SaveMessengerContentsToXMLFile(W(Path("two.xml")));
  std::string second = ReadAll(Path("two.xml"));
  EXPECT_EQ(2u, Count(second, "<MESSENGER_CONTENTS_ID "));
  EXPECT_NE(std::string::npos, second.find("value=\"0\"><title>x</title>"));
  EXPECT_NE(std::string::npos, second.find("value=\"1\"><title>y</title>"));

  ChatList none;
  // An empty list also clears the former messages, and the element left without children is
  // written in its short form.
  engine.InsertMessengerContentsList(none);
  engine.SaveMessengerContentsToXMLFile(W(Path("none.xml")));
  EXPECT_NE(std::string::npos, ReadAll(Path("none.xml")).find("<Messenger_Contents/>"));
}

// Files that no program of the system writes: entities that expand without
// bound, or a file too large to read. Each is refused like a damaged table,
// quickly and without the memory it asks for: the backup takes its place and
// the file is kept beside it.
TEST_F(XMLEngineTest, HostileTablesAreRefusedAndTheBackupRestored) {
  std::string good = Table(Entry("value=\"1\" mccmnc=\"45005\"", "restored"));
  // One flat entity of 20 KB and 5,000 references to it: 100 MB of text from
  // a file of 40 KB, which the parser's own amplification check lets pass.
  std::string refs;
  // A reference takes three bytes, so these add only 15,000 bytes to the file while standing for
  // 20,000 characters each.
  for (int k = 0; k < 5000; ++k) refs += "&a;";
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY a \"" + std::string(20000, 'x') +
                       "\">]><root><Network_Info_table>" + Entry("value=\"1\" mccmnc=\"45005\"", refs) +
                       "</Network_Info_table></root>";
  // A case pairs a name for failure messages with a function that writes the file at the given
  // path. The functions return nothing, as a fatal assertion inside them requires.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"entities", [&](const std::string& path) { WriteAll(path, laughs); }},
      {"too large", [&](const std::string& path) {
         WriteAll(path, good);
         // Extends the file with zero bytes to 65 × 1,048,576 = 68,157,440 bytes.
         ASSERT_EQ(0, truncate(path.c_str(), off_t(65) << 20));  // sparse: cheap to make
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file kept by the former case, so that the size check below speaks of this one.
    // Removing a file that is not there is no error.
    fs::remove(Path("NetworkInfoTableData.xml.bad"));
    WriteAll(Path("BackUpNetworkInfoTableData.xml"), good);
    c.make(Path("NetworkInfoTableData.xml"));
    // Taken before the load, which puts the backup in this place. Comparing sizes later avoids
    // reading the large file into memory.
    auto size = fs::file_size(Path("NetworkInfoTableData.xml"));
    Capture capture;
    CXMLEngine engine;
    engine.LoadTargetNetworkInfoTableFile(TablePath());
    ProfileList list;
    engine.GetNetworkInfoTableItemList(list);
    EXPECT_EQ((std::vector<std::u16string>{u"restored"}), Apns(list));
    EXPECT_EQ(good, ReadAll(Path("NetworkInfoTableData.xml")));
    EXPECT_EQ(size, fs::file_size(Path("NetworkInfoTableData.xml.bad")));
  }
}

// Characters XML 1.0 cannot hold are written as U+FFFD, so the saved table
// and chat history load again (before, the next start rolled the table back).
TEST_F(XMLEngineTest, CharactersXmlCannotHoldAreReplacedWhenSaving) {
  Capture capture;
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  CNetworkInfoTableXML p = Profile(1, u"450\u000105", u"ap\u0001n");
  p.SetConnectName(u"form\u000cfeed");
  // U+FFFE must be replaced, but the character above U+FFFF, a valid pair of two UTF-16 units,
  // must come through whole.
  p.SetCountry(u"K\uFFFEorea \U0001F600");
  // Half of a surrogate pair cannot be written as an escape in a literal, so the text is built
  // unit by unit with its own end mark.
  const char16_t lone[] = {u'x', 0xD800, u'y', 0};
  p.SetUserName(lone);
  ASSERT_TRUE(engine.InsertNetworkInfoTableItemToXML(p));
  ASSERT_TRUE(engine.SaveNetworkInfoTable(TablePath()));
  EXPECT_TRUE(capture.Logged(u"cannot be stored in XML"));

  CXMLEngine reader;
  reader.LoadTargetNetworkInfoTableFile(TablePath());
  EXPECT_FALSE(fs::exists(Path("NetworkInfoTableData.xml.bad"))) << "the saved table did not load";
  ProfileList list;
  reader.GetNetworkInfoTableItemList(list);
  ASSERT_EQ(1, list.GetCount());
  EXPECT_EQ(u"ap\uFFFDn", S(list.GetHead().GetAPN()));
  EXPECT_EQ(u"450\uFFFD05", S(list.GetHead().GetMCCMNC()));
  EXPECT_EQ(u"form\uFFFDfeed", S(list.GetHead().GetConnectName()));
  EXPECT_EQ(u"K\uFFFDorea \U0001F600", S(list.GetHead().GetCountry()));
  EXPECT_EQ(u"x\uFFFDy", S(list.GetHead().GetUserNameW()));

  CXMLEngine chat;
  chat.InitialMessengerContentsXML();
  ChatList one;
  // The bell character is replaced, while the tab is allowed in XML 1.0 and must stay.
  Add(one, Chat(u"me\u0001", u"bell\u0007 and\ttab"));
  chat.InsertMessengerContentsList(one);
  ASSERT_TRUE(chat.SaveMessengerContentsToXMLFile(W(Path("chat.xml"))));
  // The engine has no call that reads a chat file, so a plain document object checks that the file
  // parses.
  IXMLDOMDocumentPtr doc;
  ASSERT_EQ(S_OK, doc.CreateInstance(CLSID_DOMDocument));
  ASSERT_EQ(VARIANT_TRUE, doc->load(_variant_t(W(Path("chat.xml")).GetString())));
  _bstr_t message = doc->selectSingleNode(_T("//message"))->Gettext();
  EXPECT_EQ(u"bell\uFFFD and\ttab", std::u16string(message.GetBSTR(), message.length()));
}

// Without a usable key a changed password cannot be protected: the edit is
// refused and reported, and the table keeps what it had.
TEST_F(XMLEngineTest, PasswordThatCannotBeProtectedIsReportedAndNothingChanges) {
  CXMLEngine engine;
  engine.LoadTargetNetworkInfoTableFile(TablePath());
  CNetworkInfoTableXML p = Profile(1, u"45005", u"a", u"first");
  ASSERT_TRUE(engine.InsertNetworkInfoTableItemToXML(p));
  ASSERT_TRUE(engine.SaveNetworkInfoTable(TablePath()));
  const std::string before = ReadAll(Path("NetworkInfoTableData.xml"));

  fs::path key = tav::ConfigDir() / "protect.key";
  // Protecting the first password needed a key, so the file exists by now. Its content is kept to
  // be written back before the last read.
  std::string savedKey = ReadAll(key.string());
  WriteAll(key.string(), "bad");  // a key file that cannot be used
  Capture capture;
  CNetworkInfoTableXML changed = p;
  changed.SetPassword(u"second");
  // Clears the error code, so that a value other than 0 below comes from the refused edit.
  SetLastError(0);
  EXPECT_FALSE(engine.ReplaceNetworkInfoTableItemToXML(changed));
  EXPECT_NE(0u, GetLastError());
  CNetworkInfoTableXML added = Profile(2, u"45006", u"b", u"new");
  EXPECT_FALSE(engine.InsertNetworkInfoTableItemToXML(added));
  EXPECT_TRUE(capture.Logged(u"cannot be protected"));
  ProfileList list;
  engine.GetNetworkInfoTableItemList(list);
  EXPECT_EQ((std::vector<UINT>{1}), Ids(list));
  // The save works without a usable key, because the document already holds the password in its
  // protected form. The result must equal the former file byte for byte.
  ASSERT_TRUE(engine.SaveNetworkInfoTable(TablePath()));
  WriteAll(key.string(), savedKey);
  EXPECT_EQ(before, ReadAll(Path("NetworkInfoTableData.xml")));
  CXMLEngine reader;
  reader.LoadTargetNetworkInfoTableFile(TablePath());
  reader.GetNetworkInfoTableItemList(list);
  EXPECT_EQ(u"first", S(list.GetHead().GetPassword()));
}

// A save is written beside the file and put in its place: on a full disk the
// former table stays whole; a saved file is the owner's only.
TEST_F(XMLEngineTest, SaveOnAFullDiskKeepsTheFormerFileAndFilesAreOwnerOnly) {
  std::string disk = m_dir + "/disk";
  // Mounting and filling a disk happen in a child process. It reports by exit code: 0 for success,
  // 10 to 15 for the step that failed.
  int rc = tavtest::InChild([&]() -> int {
    std::string why;
    if (!tavtest::MountSmallDisk(disk, 64 * 1024, &why)) {
      fprintf(stderr, "%s\n", why.c_str());
      return tavtest::kChildSkipped;
    }
    CString path = W(disk + "/NetworkInfoTableData.xml");
    CXMLEngine engine;
    engine.LoadTargetNetworkInfoTableFile(path);
    for (UINT i = 1; i <= 3; ++i) {
      CNetworkInfoTableXML p = Profile(i, u"45005", u"kept");
      engine.InsertNetworkInfoTableItemToXML(p);
    }
    if (!engine.SaveNetworkInfoTable(path)) return 10;
    std::string before = ReadAll(disk + "/NetworkInfoTableData.xml");
    struct stat st;
    // The mask leaves the nine permission bits; 0600 is read and write for the owner and nothing
    // for others.
    if (stat((disk + "/NetworkInfoTableData.xml").c_str(), &st) != 0 || (st.st_mode & 0777) != 0600) return 11;
    // Fill the disk, then save a larger table.
    {
      // Writes blocks of 4,096 bytes until one fails. The inner scope closes the stream before the
      // save is tried.
      std::ofstream fill(disk + "/fill", std::ios::binary);
      std::string block(4096, 'f');
      while (fill.write(block.data(), block.size())) {
      }
    }
    // Brings the table from 3 to 200 entries, so the new file needs far more room than the former
    // one took.
    for (UINT i = 4; i <= 200; ++i) {
      CNetworkInfoTableXML p = Profile(i, u"45005", u"more");
      engine.InsertNetworkInfoTableItemToXML(p);
    }
    Capture capture;
    if (engine.SaveNetworkInfoTable(path)) return 12;
    // Exactly one box must report the failure. The capture starts after the edits, so it counts
    // the save alone.
    if (capture.boxes.size() != 1) return 13;
    if (ReadAll(disk + "/NetworkInfoTableData.xml") != before) return 14;
    // The file written beside the table must be removed when the save fails; its name is known by
    // the word "saving".
    for (auto& e : fs::directory_iterator(disk))
      if (e.path().filename().string().find("saving") != std::string::npos) return 15;
    return 0;
  });
  if (rc == tavtest::kChildSkipped) GTEST_SKIP() << "no small disk can be mounted here";
  EXPECT_EQ(0, rc);
}

// The reference is escaped and points at the style sheet of the data
// directory, also when that path holds quotes, "&", "<" or spaces.
TEST_F(XMLEngineTest, StyleSheetReferenceIsEscapedAndResolves) {
  std::string root = std::getenv("TAVRINO_ROOT");
  // The folder name holds a quote, "&", "<", ">", spaces and a letter outside ASCII, given as its
  // two UTF-8 bytes.
  std::string odd = tavtest::FreshDir("it's & <odd> \xC3\xA9");
  setenv("TAVRINO_ROOT", odd.c_str(), 1);
  // Asked for after the variable is set, so that the folder lies below the odd root, where the
  // engine will look too.
  fs::path dataDir = tav::CommonDocumentsDir() / "K5702_Data";
  fs::create_directories(dataDir);
  // This style sheet prints each message as plain text in brackets, so the result of the
  // transformation can be compared as one string.
  WriteAll((dataDir / "MessengerStyleSheet.xsl").string(),
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"text\"/><xsl:template match=\"/\"><xsl:for-each select=\"//message\">"
           "[<xsl:value-of select=\".\"/>]</xsl:for-each></xsl:template></xsl:stylesheet>");

  CXMLEngine engine;
  engine.InitialMessengerContentsXML();
  ChatList one;
  Add(one, Chat(u"me", u"x < y & z"));
  engine.InsertMessengerContentsList(one);
  std::string saved = (fs::path(odd) / "chat.xml").string();
  engine.SaveMessengerContentsToXMLFile(W(saved));
  // Set back before the checks, so that a fatal assertion below cannot leave the odd root to later
  // tests.
  setenv("TAVRINO_ROOT", root.c_str(), 1);

  std::string file = ReadAll(saved);
  size_t start = file.find("<?xml-stylesheet type='text/xsl' href='file:///");
  ASSERT_NE(std::string::npos, start) << file;
  // The six characters of href=' are skipped, and the value runs to the next single quote. A raw
  // quote in the path would cut it short, and the check for the file name would fail.
  size_t hrefAt = file.find("href='", start) + 6;
  std::string href = file.substr(hrefAt, file.find('\'', hrefAt) - hrefAt);
  EXPECT_EQ(std::string::npos, href.find_first_of("\"'&< "));
  EXPECT_NE(std::string::npos, href.find("/K5702_Data/MessengerStyleSheet.xsl"));

  // The saved document parses, and its reference opens the style sheet,
  // which shows the message text unchanged.
  IXMLDOMDocumentPtr doc, xsl;
  ASSERT_EQ(S_OK, doc.CreateInstance(CLSID_DOMDocument));
  ASSERT_EQ(S_OK, xsl.CreateInstance(CLSID_DOMDocument));
  ASSERT_EQ(VARIANT_TRUE, doc->load(_variant_t(W(saved).GetString())));
  // The reference is loaded exactly as written in the file, so the percent-encoding must lead back
  // to the real path.
  ASSERT_EQ(VARIANT_TRUE, xsl->load(_variant_t(W(href).GetString())));
  _bstr_t shown = doc->transformNode(xsl);
  EXPECT_EQ(u"[x < y & z]", std::u16string(shown.GetBSTR(), shown.length()));
}

}  // namespace
