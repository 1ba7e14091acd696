#include <gtest/gtest.h>
#include <msxml2.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "TestRoot.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::u16string W(const _bstr_t& b) { return b.GetBSTR() ? std::u16string(b.GetBSTR(), b.length()) : u""; }

_bstr_t P(const std::string& utf8) { return _bstr_t(utf8.c_str()); }

class XmlDomTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }

  IXMLDOMDocumentPtr NewDoc() {
    IXMLDOMDocumentPtr doc;
    EXPECT_EQ(S_OK, doc.CreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL));
    return doc;
  }
};

TEST_F(XmlDomTest, RawTextPropertiesHandOutNewStringsAndRefuseANullPointer) {
  IXMLDOMDocumentPtr doc = NewDoc();
  IXMLDOMElementPtr a = doc->createElement(u"a");
  doc->appendChild(a);
  a->appendChild(doc->createTextNode(u"hi \u00e9"));
  IXMLDOMNode* node = a;
  struct {
    const char* what;
    HRESULT (IXMLDOMNode::*read)(BSTR*);
    std::u16string want;
  } props[] = {{"text", &IXMLDOMNode::get_text, u"hi \u00e9"},
               {"nodeName", &IXMLDOMNode::get_nodeName, u"a"},
               {"xml", &IXMLDOMNode::get_xml, u"<a>hi \u00e9</a>"}};
  for (const auto& p : props) {
    SCOPED_TRACE(p.what);
    BSTR got = nullptr;
    ASSERT_EQ((node->*p.read)(&got), S_OK);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::u16string(got, SysStringLen(got)), p.want);
    SysFreeString(got);
    EXPECT_EQ((node->*p.read)(nullptr), E_POINTER);
  }
}

TEST_F(XmlDomTest, BuiltDocumentIsSavedWithDeclarationAndEscapedTextAndLoadsBackEqual) {
  IXMLDOMDocumentPtr doc = NewDoc();
  doc->Putasync(VARIANT_FALSE);
  doc->appendChild(doc->createProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
  doc->appendChild(doc->createProcessingInstruction(u"xml-stylesheet", u"type='text/xsl' href='a.xsl'"));
  IXMLDOMElementPtr root = doc->createElement(u"root");
  doc->appendChild(root);
  IXMLDOMElementPtr entry = doc->createElement(u"entry");
  root->appendChild(entry);
  entry->setAttribute(u"value", _variant_t(u"1"));
  entry->setAttribute(u"name", _variant_t(u"a<b&\"c'"));
  IXMLDOMElementPtr msg = doc->createElement(u"message");
  msg->appendChild(doc->createTextNode(u"x < y & z\nline two \u00e9\U0001F600"));
  entry->appendChild(msg);
  IXMLDOMElementPtr empty = doc->createElement(u"empty");
  empty->appendChild(doc->createTextNode(u""));
  entry->appendChild(empty);

  std::string path = tavtest::FreshDir("built") + "/doc.xml";
  doc->save(_variant_t(P(path)));
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet type='text/xsl' href='a.xsl'?>"
      "<root><entry value=\"1\" name=\"a&lt;b&amp;&quot;c'\"><message>x &lt; y &amp; z\nline two "
      "\xC3\xA9\xF0\x9F\x98\x80</message><empty></empty></entry></root>",
      ReadAll(path));

  IXMLDOMDocumentPtr back = NewDoc();
  ASSERT_EQ(VARIANT_TRUE, back->load(_variant_t(P(path))));
  EXPECT_EQ(0, back->GetparseError()->GeterrorCode());
  // The declaration is the first child, as the "xml" instruction.
  IXMLDOMNodePtr first = back->GetfirstChild();
  ASSERT_TRUE(first);
  EXPECT_EQ(NODE_PROCESSING_INSTRUCTION, first->GetnodeType());
  EXPECT_EQ(u"xml", W(first->GetnodeName()));
  IXMLDOMNodePtr e = back->selectSingleNode(u"root/entry");
  ASSERT_TRUE(e);
  IXMLDOMElementPtr ee(e);
  EXPECT_EQ(u"a<b&\"c'", W(_bstr_t(ee->getAttribute(u"name"))));
  EXPECT_EQ(u"x < y & z\nline two \u00e9\U0001F600", W(back->selectSingleNode(u"//message")->Gettext()));
  EXPECT_EQ(u"", W(back->selectSingleNode(u"//empty")->Gettext()));
  // Saving the loaded document gives the same bytes, but for the element
  // whose empty text node the file could not keep.
  std::string again = tavtest::FreshDir("built2") + "/doc.xml";
  back->save(_variant_t(P(again)));
  std::string expected = ReadAll(path);
  expected.replace(expected.find("<empty></empty>"), 15, "<empty/>");
  EXPECT_EQ(expected, ReadAll(again));
}

TEST_F(XmlDomTest, MissingOrMalformedSourceReturnsFalseAndLeavesAnEmptyDocument) {
  std::string dir = tavtest::FreshDir("bad");
  struct Case {
    const char* name;
    const char* content;  // null: no file
  } cases[] = {{"missing.xml", nullptr}, {"torn.xml", "<?xml version=\"1.0\"?><root><a>"}, {"empty.xml", ""},
               {"text.xml", "not xml at all"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir + "/" + c.name;
    if (c.content) WriteAll(path, c.content);
    IXMLDOMDocumentPtr doc = NewDoc();
    ASSERT_EQ(VARIANT_TRUE, doc->loadXML(u"<root/>"));
    EXPECT_EQ(VARIANT_FALSE, doc->load(_variant_t(P(path))));
    EXPECT_NE(0, doc->GetparseError()->GeterrorCode());
    EXPECT_FALSE(doc->selectSingleNode(u"root"));
    EXPECT_FALSE(doc->GetdocumentElement());
  }
}

TEST_F(XmlDomTest, WhitespaceOnlyTextIsDroppedAndTextTrimmedUnlessPreserved) {
  std::string path = tavtest::FreshDir("ws") + "/ws.xml";
  WriteAll(path, "<root>\n  <a>  padded  </a>\n  <b>   </b>\n</root>\n");
  IXMLDOMDocumentPtr doc = NewDoc();
  ASSERT_EQ(VARIANT_TRUE, doc->load(_variant_t(P(path))));
  IXMLDOMNodePtr root = doc->selectSingleNode(u"root");
  EXPECT_EQ(2, root->GetchildNodes()->Getlength());
  EXPECT_EQ(u"padded", W(doc->selectSingleNode(u"root/a")->Gettext()));
  EXPECT_FALSE(doc->selectSingleNode(u"root/b")->hasChildNodes() && W(doc->selectSingleNode(u"root/b")->Gettext()) != u"");

  IXMLDOMDocumentPtr keep = NewDoc();
  keep->PutpreserveWhiteSpace(VARIANT_TRUE);
  ASSERT_EQ(VARIANT_TRUE, keep->load(_variant_t(P(path))));
  EXPECT_EQ(5, keep->selectSingleNode(u"root")->GetchildNodes()->Getlength());
  EXPECT_EQ(u"  padded  ", W(keep->selectSingleNode(u"root/a")->Gettext()));
}

TEST_F(XmlDomTest, AttributesByPositionAndByNameAndNodeListsAndRemoval) {
  IXMLDOMDocumentPtr doc = NewDoc();
  ASSERT_EQ(VARIANT_TRUE,
            doc->loadXML(u"<root><t><e mccmnc=\"45005\" value=\"3\"/><e value=\"4\"/><e value=\"5\"/></t></root>"));
  IXMLDOMNodeListPtr list = doc->selectNodes(u"//e");
  ASSERT_EQ(3, list->Getlength());
  IXMLDOMNamedNodeMapPtr attrs = list->Getitem(0)->Getattributes();
  ASSERT_EQ(2, attrs->Getlength());
  EXPECT_EQ(u"mccmnc", W(attrs->Getitem(0)->GetnodeName()));
  EXPECT_EQ(u"45005", W(_bstr_t(attrs->Getitem(0)->GetnodeValue())));
  EXPECT_EQ(u"3", W(attrs->getNamedItem(u"value")->Gettext()));
  EXPECT_FALSE(attrs->Getitem(2));
  EXPECT_FALSE(attrs->getNamedItem(u"nothing"));
  EXPECT_EQ(VT_NULL, IXMLDOMElementPtr(list->Getitem(1))->getAttribute(u"mccmnc").vt);

  // Removing every listed node leaves the parent empty; the removed nodes stay usable.
  IXMLDOMNodePtr table = doc->selectSingleNode(u"root/t");
  IXMLDOMNodePtr kept;
  for (IXMLDOMNodePtr n = list->nextNode(); n; n = list->nextNode()) kept = table->removeChild(n);
  EXPECT_EQ(0, table->GetchildNodes()->Getlength());
  EXPECT_EQ(u"5", W(IXMLDOMElementPtr(kept)->getAttribute(u"value")));
  // A node can be put back.
  table->appendChild(kept);
  EXPECT_EQ(1, doc->selectNodes(u"//e")->Getlength());
  // A node that is not a child cannot be removed.
  EXPECT_THROW(table->removeChild(doc->selectSingleNode(u"root")), _com_error);
}

TEST_F(XmlDomTest, AdjacentTextNodesStayApartAndNodesOutliveTheirDocumentReference) {
  IXMLDOMNodePtr text;
  {
    IXMLDOMDocumentPtr doc = NewDoc();
    IXMLDOMElementPtr root = doc->createElement(u"root");
    doc->appendChild(root);
    root->appendChild(doc->createTextNode(u"a"));
    text = root->appendChild(doc->createTextNode(u"b"));
    EXPECT_EQ(2, root->GetchildNodes()->Getlength());
    EXPECT_EQ(u"ab", W(root->Gettext()));
    // A created node that is never appended is freed with the document.
    doc->createElement(u"orphan")->appendChild(doc->createTextNode(u"lost"));
  }
  EXPECT_EQ(u"b", W(text->Gettext()));
  EXPECT_EQ(u"ab", W(text->GetparentNode()->Gettext()));
}

TEST_F(XmlDomTest, ErrorsAreRaisedAsComErrors) {
  IXMLDOMDocumentPtr doc = NewDoc();
  doc->appendChild(doc->createElement(u"root"));
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"bad query", [&] { doc->selectNodes(u"//["); }},
      {"bad element name", [&] { doc->createElement(u"a b"); }},
      {"second top-level element", [&] { doc->appendChild(doc->createElement(u"other")); }},
      {"text at top level", [&] { doc->appendChild(doc->createTextNode(u"x")); }},
      {"node of another document", [&] {
         IXMLDOMDocumentPtr other = NewDoc();
         doc->GetdocumentElement()->appendChild(other->createElement(u"x"));
       }},
      {"save into a missing folder", [&] { doc->save(_variant_t(P(tavtest::Root() + "/no/such/dir/x.xml"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const _com_error& e) {
      EXPECT_TRUE(FAILED(e.Error()));
      EXPECT_NE(u'\0', e.ErrorMessage()[0]);
    }
  }
}

TEST_F(XmlDomTest, PathsWithBackslashesAndFileUrlsWork) {
  std::string dir = tavtest::FreshDir("dir with space");
  std::string backslashed = dir;
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  IXMLDOMDocumentPtr doc = NewDoc();
  ASSERT_EQ(VARIANT_TRUE, doc->loadXML(u"<root>x</root>"));
  doc->save(_variant_t(P(backslashed + "\\a.xml")));
  EXPECT_EQ("<root>x</root>", ReadAll(dir + "/a.xml"));
  std::string url = "file://";
  for (char c : dir + "/a.xml") url += c == ' ' ? std::string("%20") : std::string(1, c);
  IXMLDOMDocumentPtr back = NewDoc();
  EXPECT_EQ(VARIANT_TRUE, back->load(_variant_t(P(url))));
  EXPECT_EQ(u"x", W(back->Gettext()));
}

TEST_F(XmlDomTest, TransformNodeAppliesAStyleSheet) {
  IXMLDOMDocumentPtr doc = NewDoc();
  ASSERT_EQ(VARIANT_TRUE, doc->loadXML(u"<?xml version=\"1.0\"?><root><m>a &lt; b</m><m>c</m></root>"));
  IXMLDOMDocumentPtr xsl = NewDoc();
  ASSERT_EQ(VARIANT_TRUE,
            xsl->loadXML(u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                         u"<xsl:output method=\"text\"/>"
                         u"<xsl:template match=\"/\"><xsl:for-each select=\"root/m\">[<xsl:value-of select=\".\"/>]"
                         u"</xsl:for-each></xsl:template></xsl:stylesheet>"));
  EXPECT_EQ(u"[a < b][c]", W(doc->transformNode(xsl)));
}

TEST(ComTest, CreationNeedsAnInitialisedThreadAndKnownClass) {
  IXMLDOMDocumentPtr doc;
  EXPECT_EQ(CO_E_NOTINITIALIZED, doc.CreateInstance(CLSID_DOMDocument));
  EXPECT_FALSE(doc);
  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
  CoUninitialize();
  EXPECT_EQ(S_OK, doc.CreateInstance(u"Msxml2.DOMDocument.6.0"));
  EXPECT_TRUE(doc);
  IXMLDOMDocumentPtr other;
  EXPECT_EQ(S_OK, other.CreateInstance(u"Microsoft.XMLDOM"));
  EXPECT_EQ(CO_E_CLASSSTRING, other.CreateInstance(u"No.Such.Class"));
  CLSID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(REGDB_E_CLASSNOTREG, other.CreateInstance(unknown));
  // Interfaces convert through QueryInterface.
  IXMLDOMNodePtr asNode(doc);
  EXPECT_TRUE(asNode);
  IXMLDOMElementPtr notElement(asNode);
  EXPECT_FALSE(notElement);
  doc = nullptr;
  asNode = nullptr;
  CoUninitialize();
}

TEST(ComTest, BstrAndVariantConversions) {
  _bstr_t a(u"abc"), b("d\xC3\xA9");
  _bstr_t c = a + b;
  EXPECT_EQ(5u, c.length());
  EXPECT_STREQ("abcd\xC3\xA9", c.narrow());
  _bstr_t shared = c;
  c += _bstr_t(u"!");
  EXPECT_EQ(5u, shared.length());
  EXPECT_TRUE(_bstr_t() == _bstr_t(u""));
  EXPECT_TRUE(!_bstr_t());

  BSTR raw = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(3u, SysStringLen(raw));
  EXPECT_EQ(6u, SysStringByteLen(raw));
  SysFreeString(raw);

  EXPECT_EQ(42L, (long)_variant_t(u" 42 "));
  EXPECT_EQ(u"17", W(_bstr_t(_variant_t(17))));
  EXPECT_TRUE((bool)_variant_t(u"true"));
  EXPECT_THROW((void)(long)_variant_t(u"4x"), _com_error);
  _variant_t v(u"text");
  _variant_t copy = v;
  v.Clear();
  EXPECT_EQ(VT_EMPTY, v.vt);
  EXPECT_EQ(u"text", W(_bstr_t(copy)));
}

}  // namespace
