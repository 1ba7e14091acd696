// The MSXML document object model over libxml2 (and libxslt for
// transformNode). See msxml2.h for where the behaviour follows MSXML and
// where it was decided here.
#include <msxml2.h>

#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Utf16.h"

const CLSID CLSID_DOMDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const CLSID CLSID_DOMDocument30 = {0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
const CLSID CLSID_DOMDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
const CLSID CLSID_FreeThreadedDOMDocument = {
    0x2933BF91, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

namespace {

// A text property in its raw form: the text as a new BSTR, or the error the
// wrapped form threw (and a null text).
template <class Read>
HRESULT RawText(BSTR* out, Read read) {
  if (!out) return E_POINTER;
  try {
    *out = read().copy();
    return S_OK;
  } catch (const _com_error& e) {
    *out = nullptr;
    return e.Error();
  }
}

}  // namespace

// Raw property forms, shared by every node class.
HRESULT IXMLDOMNode::get_text(BSTR* text) { return RawText(text, [this] { return Gettext(); }); }

HRESULT IXMLDOMNode::get_nodeName(BSTR* name) { return RawText(name, [this] { return GetnodeName(); }); }

HRESULT IXMLDOMNode::get_xml(BSTR* xml) { return RawText(xml, [this] { return Getxml(); }); }

HRESULT IXMLDOMDocument::put_async(VARIANT_BOOL value) {
  Putasync(value);
  return S_OK;
}

HRESULT IXMLDOMDocument::put_validateOnParse(VARIANT_BOOL value) {
  PutvalidateOnParse(value);
  return S_OK;
}

namespace {

using tavcom::FromUtf8;
using tavcom::ToUtf8;

// Errors of load, in the ranges MSXML uses.
constexpr long kErrorNotFound = (long)0x800C0006;
constexpr long kErrorParse = (long)0xC00CE502;
// The largest file load() reads: the system's documents are far smaller, and
// a bound keeps a hostile file from taking all memory.
constexpr off_t kMaxLoadBytes = 64 << 20;

// Private interface through which the implementation recognises its own nodes.
constexpr IID kNodeBaseIid = {0x7A4C6E10, 0x3B2D, 0x4F51, {0x9A, 0x11, 0x52, 0x8E, 0x61, 0x0D, 0x3C, 0x01}};

// Runs once for the process; NewDoc and parse call it, so the libxslt rules are in place before a
// document exists to transform.
void InitLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Style sheets may read their inputs but never write files or reach the network.
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    // Makes the rules the default, since xsltApplyStylesheet below is called without a context of
    // its own to carry them.
    xsltSetDefaultSecurityPrefs(prefs);
  });
}

void SilentGeneric(void*, const char*, ...) {}
void SilentStructured(void*, xmlErrorPtr) {}

// Keeps libxml2 from printing on this thread while a call runs.
struct QuietErrors {
  QuietErrors() {
    xmlSetGenericErrorFunc(nullptr, SilentGeneric);
    xmlSetStructuredErrorFunc(nullptr, SilentStructured);
    xsltSetGenericErrorFunc(nullptr, SilentGeneric);
    // parse reads xmlGetLastError afterwards; without this reset it could report the error of an
    // earlier call.
    xmlResetLastError();
  }
  ~QuietErrors() {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xsltSetGenericErrorFunc(nullptr, nullptr);
  }
};

std::string U8(const _bstr_t& b) { return ToUtf8(std::u16string_view(b.GetBSTR() ? b.GetBSTR() : u"", b.length())); }

_bstr_t B(const std::string& utf8) {
  std::u16string w = FromUtf8(utf8);
  // The false hands the new BSTR over to the _bstr_t instead of having it copied, so it is freed
  // once, by the last holder.
  return _bstr_t(SysAllocStringLen(w.data(), (UINT)w.size()), false);
}

_bstr_t B(const xmlChar* utf8) { return B(std::string(utf8 ? (const char*)utf8 : "")); }

// Takes over a string that libxml2 allocated: copies it out and frees the original with xmlFree.
// Null, which libxml2 uses for no content, becomes the empty string.
std::string TakeXmlString(xmlChar* s) {
  std::string r = s ? (const char*)s : "";
  if (s) xmlFree(s);
  return r;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsXmlSpace(s[a])) ++a;
  while (b > a && IsXmlSpace(s[b - 1])) --b;
  return s.substr(a, b - a);
}

bool IsBlank(const xmlChar* s) {
  if (!s) return true;
  for (; *s; ++s)
    if (!IsXmlSpace((char)*s)) return false;
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A path or file URL of the system as a path of this machine.
std::string NativePath(const _variant_t& where) {
  _bstr_t b(static_cast<const VARIANT&>(where));
  std::string p = U8(b);
  if (p.compare(0, 7, "file://") == 0) {
    std::string rest = p.substr(7), out;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
        out += (char)(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
        i += 2;
      } else {
        out += rest[i];
      }
    }
    p = out;
    if (p.compare(0, 9, "localhost") == 0) p = p.substr(9);
  }
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

DOMNodeType TypeOf(xmlNodePtr n) {
  switch (n->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
  }
}

// The declaration is kept in the tree as a processing instruction named xml, the way parse puts it
// there. libxml2 has no such node of its own, so the code that writes or transforms a tree has to
// look for it.
bool IsXmlDeclaration(xmlNodePtr n) { return n->type == XML_PI_NODE && xmlStrEqual(n->name, BAD_CAST "xml"); }

// ---- the document's state, shared by every node object of it ------------------------------------

struct DocState {
  // The current tree. Each load puts another one here, so code that needs the document reads this
  // field and does not keep the pointer.
  xmlDocPtr doc = nullptr;
  // Nodes created or removed and not (or no longer) in the tree. They stay
  // alive as long as the document, since node objects may still hold them.
  std::set<xmlNodePtr> detached;
  // Trees of earlier loads, kept for node objects that still point into them.
  std::vector<xmlDocPtr> retired;
  bool async = true;
  bool validateOnParse = true;
  bool resolveExternals = false;
  bool preserveWhiteSpace = false;
  long errorCode = 0;
  std::string errorReason, errorUrl;
  long errorLine = 0, errorColumn = 0;

  DocState() { doc = NewDoc(); }
  ~DocState() {
    // Detached nodes go before their document: xmlFreeNode looks into the document's string
    // dictionary to tell which names it may free.
    FreeDetached(doc);
    xmlFreeDoc(doc);
    for (xmlDocPtr d : retired) {
      FreeDetached(d);
      xmlFreeDoc(d);
    }
  }

  static xmlDocPtr NewDoc() {
    InitLibxml();
    xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
    if (!d) _com_issue_error(E_OUTOFMEMORY);
    d->encoding = xmlStrdup(BAD_CAST "UTF-8");
    return d;
  }

  void FreeDetached(xmlDocPtr d) {
    // Collect the roots first: freeing one frees the nodes below it.
    std::vector<xmlNodePtr> roots;
    // Nodes of other loads are left for the call with their own tree. A node with a parent goes
    // when that parent is freed.
    for (xmlNodePtr n : detached)
      if (n->doc == d && n->parent == nullptr) roots.push_back(n);
    for (xmlNodePtr n : roots) {
      detached.erase(n);
      xmlFreeNode(n);
    }
  }

  // The old tree is set aside and not freed, because node objects and lists hold bare pointers
  // into it. The memory of each earlier load is therefore held until the last object of this
  // document goes.
  void Replace(xmlDocPtr fresh) {
    retired.push_back(doc);
    doc = fresh;
  }

  // Unlinking alone would leave the node without an owner; the set makes the DocState destructor
  // free it unless insertAt puts it back into a tree first.
  void Detach(xmlNodePtr n) {
    xmlUnlinkNode(n);
    detached.insert(n);
  }
};

// The common view of node objects of different interfaces. Inner reaches it through kNodeBaseIid,
// and insertAt and transformNode get at the libxml2 node behind an interface pointer this way.
struct NodeBase {
  virtual xmlNodePtr node() = 0;
  virtual const std::shared_ptr<DocState>& state() = 0;
  virtual ULONG Release() = 0;
};

IXMLDOMNodePtr Wrap(const std::shared_ptr<DocState>& st, xmlNodePtr n);

// Our node behind an interface pointer, or null for a foreign object.
NodeBase* Inner(IXMLDOMNode* p) {
  if (!p) return nullptr;
  void* pv = nullptr;
  if (FAILED(p->QueryInterface(kNodeBaseIid, &pv))) return nullptr;
  // QueryInterface stored a NodeBase pointer, so the void pointer must be cast back to exactly
  // that type; the interface and NodeBase are different bases of one object, at different
  // addresses.
  NodeBase* nb = static_cast<NodeBase*>(pv);
  nb->Release();  // the caller still holds p
  return nb;
}

// Appends without libxml2's merging of neighbouring text nodes, which would
// free a node that an object still holds.
void LinkBefore(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before) {
  // The child must already be unlinked and belong to the same document, since neither its old
  // neighbours nor its doc field are touched here. Putting x between a and b sets four links: x to
  // b, x to a, a to x and b to x. At the front or the end the parent's children or last field
  // takes the place of the missing neighbour.
  child->parent = parent;
  if (before) {
    child->next = before;
    child->prev = before->prev;
    if (before->prev)
      before->prev->next = child;
    else
      parent->children = child;
    before->prev = child;
  } else {
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
      parent->last->next = child;
    else
      parent->children = child;
    parent->last = child;
  }
}

std::string SerializeNode(xmlDocPtr doc, xmlNodePtr n) {
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) _com_issue_error(E_OUTOFMEMORY);
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  if (!save) {
    xmlBufferFree(buf);
    _com_issue_error(E_OUTOFMEMORY);
  }
  if (n->type == XML_ATTRIBUTE_NODE) {
    xmlSaveClose(save);
    xmlBufferFree(buf);
    // The content comes back decoded, so it has to be escaped again; a quote or ampersand in the
    // value would otherwise break the output.
    std::string v = TakeXmlString(xmlNodeGetContent(n));
    std::string out = std::string((const char*)n->name) + "=\"";
    xmlChar* esc = xmlEncodeSpecialChars(doc, BAD_CAST v.c_str());
    out += TakeXmlString(esc) + "\"";
    return out;
  }
  if (IsXmlDeclaration(n)) {
    xmlSaveClose(save);
    xmlBufferFree(buf);
    return "<?xml " + std::string(n->content ? (const char*)n->content : "") + "?>";
  }
  xmlSaveTree(save, n);
  // Closing flushes the rest of the output into the buffer, so it has to come before the buffer is
  // read.
  xmlSaveClose(save);
  std::string out((const char*)xmlBufferContent(buf), xmlBufferLength(buf));
  xmlBufferFree(buf);
  return out;
}

// The document as MSXML writes it: the "xml" instruction as the declaration,
// then every other top-level node, nothing added between them.
std::string SerializeDocument(xmlDocPtr doc) {
  std::string out;
  bool declared = false;
  for (xmlNodePtr c = doc->children; c; c = c->next) {
    if (IsXmlDeclaration(c)) {
      if (declared) continue;
      declared = true;
    }
    out += SerializeNode(doc, c);
  }
  return out;
}

// ---- node lists -------------------------------------------------------------------------------------

template <class I>
class ComObject : public I {
 public:
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG r = --m_refs;
    if (r == 0) delete this;
    return r;
  }

 protected:
  // New objects start with one reference, owned by the code that called new. That is why the smart
  // pointers below are built with false as second argument: a further AddRef would leak the
  // object.
  std::atomic<ULONG> m_refs{1};
};

// A fixed list (the result of a query), or the live children of a node.
class NodeList : public ComObject<IXMLDOMNodeList> {
 public:
  NodeList(std::shared_ptr<DocState> st, std::vector<xmlNodePtr> nodes)
      : m_state(std::move(st)), m_nodes(std::move(nodes)) {}
  NodeList(std::shared_ptr<DocState> st, xmlNodePtr parent) : m_state(std::move(st)), m_parent(parent) {}

  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IXMLDOMNodeList)) {
      *ppv = static_cast<IXMLDOMNodeList*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

  long Getlength() override {
    // m_parent tells the two kinds apart. A query list answers from its vector; a child list walks
    // the sibling chain on each call, so it follows changes to the tree. In both kinds an index
    // past the end gives null.
    if (!m_parent) return (long)m_nodes.size();
    long n = 0;
    for (xmlNodePtr c = m_parent->children; c; c = c->next) ++n;
    return n;
  }
  IXMLDOMNodePtr Getitem(long index) override {
    if (index < 0) return nullptr;
    if (!m_parent) return index < (long)m_nodes.size() ? Wrap(m_state, m_nodes[index]) : nullptr;
    xmlNodePtr c = m_parent->children;
    for (long i = 0; c && i < index; ++i) c = c->next;
    return c ? Wrap(m_state, c) : nullptr;
  }
  IXMLDOMNodePtr nextNode() override { return Getitem(m_next++); }
  void reset() override { m_next = 0; }

 private:
  // The shared pointer keeps the document's trees alive as long as the list, even when the
  // document object itself has gone.
  std::shared_ptr<DocState> m_state;
  std::vector<xmlNodePtr> m_nodes;
  xmlNodePtr m_parent = nullptr;
  long m_next = 0;
};

class AttributeMap : public ComObject<IXMLDOMNamedNodeMap> {
 public:
  AttributeMap(std::shared_ptr<DocState> st, xmlNodePtr element) : m_state(std::move(st)), m_element(element) {}

  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IXMLDOMNamedNodeMap)) {
      *ppv = static_cast<IXMLDOMNamedNodeMap*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

  long Getlength() override {
    long n = 0;
    for (xmlAttrPtr a = m_element->properties; a; a = a->next) ++n;
    return n;
  }
  IXMLDOMNodePtr Getitem(long index) override {
    if (index < 0) return nullptr;
    xmlAttrPtr a = m_element->properties;
    for (long i = 0; a && i < index; ++i) a = a->next;
    return a ? Wrap(m_state, (xmlNodePtr)a) : nullptr;
  }
  IXMLDOMNodePtr getNamedItem(const _bstr_t& name) override {
    std::string want = U8(name);
    for (xmlAttrPtr a = m_element->properties; a; a = a->next)
      if (want == (const char*)a->name) return Wrap(m_state, (xmlNodePtr)a);
    return nullptr;
  }
  IXMLDOMNodePtr nextNode() override { return Getitem(m_next++); }
  void reset() override { m_next = 0; }

 private:
  std::shared_ptr<DocState> m_state;
  xmlNodePtr m_element;
  long m_next = 0;
};

class ParseError : public ComObject<IXMLDOMParseError> {
 public:
  ParseError(long code, std::string reason, std::string url, long line, long col)
      : m_code(code), m_reason(std::move(reason)), m_url(std::move(url)), m_line(line), m_col(col) {}
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IXMLDOMParseError)) {
      *ppv = static_cast<IXMLDOMParseError*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  long GeterrorCode() override { return m_code; }
  _bstr_t Getreason() override { return B(m_reason); }
  _bstr_t Geturl() override { return B(m_url); }
  long Getline() override { return m_line; }
  long Getlinepos() override { return m_col; }

 private:
  long m_code;
  std::string m_reason, m_url;
  long m_line, m_col;
};

// ---- nodes -----------------------------------------------------------------------------------------

template <class I>
class NodeT : public ComObject<I>, public NodeBase {
 public:
  NodeT(std::shared_ptr<DocState> st, xmlNodePtr n) : m_state(std::move(st)), m_node(n) {}

  // Methods here go through node() and not m_node, because Document has no fixed node: it answers
  // with the current tree of the shared state.
  xmlNodePtr node() override { return m_node; }
  const std::shared_ptr<DocState>& state() override { return m_state; }
  ULONG Release() override { return ComObject<I>::Release(); }
  ULONG AddRef() override { return ComObject<I>::AddRef(); }

  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (iid == kNodeBaseIid) {
      *ppv = static_cast<NodeBase*>(this);
      AddRef();
      return S_OK;
    }
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IXMLDOMNode) ||
        iid == __uuidof(I)) {
      *ppv = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

  _bstr_t GetnodeName() override {
    xmlNodePtr n = node();
    switch (n->type) {
      case XML_TEXT_NODE: return _bstr_t(u"#text");
      case XML_CDATA_SECTION_NODE: return _bstr_t(u"#cdata-section");
      case XML_COMMENT_NODE: return _bstr_t(u"#comment");
      case XML_DOCUMENT_NODE: return _bstr_t(u"#document");
      case XML_DOCUMENT_FRAG_NODE: return _bstr_t(u"#document-fragment");
      default: break;
    }
    std::string name = n->name ? (const char*)n->name : "";
    if (n->ns && n->ns->prefix && (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE))
      name = std::string((const char*)n->ns->prefix) + ":" + name;
    return B(name);
  }

  DOMNodeType GetnodeType() override { return TypeOf(node()); }

  _variant_t GetnodeValue() override {
    xmlNodePtr n = node();
    switch (n->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
      case XML_COMMENT_NODE:
      case XML_PI_NODE:
      case XML_ATTRIBUTE_NODE: return _variant_t(B(TakeXmlString(xmlNodeGetContent(n))));
      default: {
        // Nodes without a value give VT_NULL, which a caller can tell from the empty string that a
        // text node without content gives.
        _variant_t v;
        v.vt = VT_NULL;
        return v;
      }
    }
  }

  void PutnodeValue(const _variant_t& value) override {
    xmlNodePtr n = node();
    switch (n->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
      case XML_COMMENT_NODE:
      case XML_PI_NODE:
      case XML_ATTRIBUTE_NODE:
        // xmlNodeSetContent frees the children of an attribute, but text objects may still point
        // at them. They are detached first, so the document state keeps them.
        DetachChildren(n);
        xmlNodeSetContent(n, nullptr);
        if (n->type == XML_ATTRIBUTE_NODE) {
          // For attributes libxml2 parses the content for entity references, so a plain & would be
          // read as the start of one. Escaping first makes the value arrive as given; the other
          // node types store the text as it is and need none.
          xmlChar* esc = xmlEncodeSpecialChars(n->doc, BAD_CAST U8(_bstr_t(static_cast<const VARIANT&>(value))).c_str());
          xmlNodeSetContent(n, esc);
          xmlFree(esc);
        } else {
          xmlNodeSetContent(n, BAD_CAST U8(_bstr_t(static_cast<const VARIANT&>(value))).c_str());
        }
        return;
      default: _com_issue_error(E_FAIL);
    }
  }

  _bstr_t Gettext() override {
    xmlNodePtr n = node();
    std::string t;
    if (n->type == XML_DOCUMENT_NODE) {
      // The text of a document is that of its root element, so comments and instructions at top
      // level do not count. An empty document gives the empty string.
      xmlNodePtr root = xmlDocGetRootElement((xmlDocPtr)n);
      t = root ? TakeXmlString(xmlNodeGetContent(root)) : "";
    } else if (n->type == XML_PI_NODE || n->type == XML_COMMENT_NODE) {
      t = n->content ? (const char*)n->content : "";
    } else {
      t = TakeXmlString(xmlNodeGetContent(n));
    }
    if (!m_state->preserveWhiteSpace) t = Trim(t);
    return B(t);
  }

  void Puttext(const _bstr_t& text) override {
    xmlNodePtr n = node();
    if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) {
      // Replaces the whole content by one text node. xmlNewDocTextLen takes the string literally,
      // so markup characters in it stay text, and LinkBefore puts it in without merging.
      DetachChildren(n);
      std::string s = U8(text);
      xmlNodePtr t = xmlNewDocTextLen(n->doc, BAD_CAST s.c_str(), (int)s.size());
      if (!t) _com_issue_error(E_OUTOFMEMORY);
      LinkBefore(n, t, nullptr);
      return;
    }
    if (n->type == XML_DOCUMENT_NODE) _com_issue_error(E_FAIL);
    xmlNodeSetContent(n, BAD_CAST U8(text).c_str());
  }

  _bstr_t Getxml() override {
    xmlNodePtr n = node();
    if (n->type == XML_DOCUMENT_NODE) return B(SerializeDocument((xmlDocPtr)n));
    return B(SerializeNode(n->doc, n));
  }

  IXMLDOMNodePtr GetparentNode() override {
    xmlNodePtr n = node();
    // An attribute's parent pointer is its element in libxml2, but the DOM gives attributes no
    // parent. The sibling and child methods below leave attributes out in the same way.
    if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE) return nullptr;
    return n->parent ? Wrap(m_state, n->parent) : nullptr;
  }
  IXMLDOMNodeListPtr GetchildNodes() override {
    xmlNodePtr n = node();
    // libxml2 keeps an attribute's value as child text nodes; here they are hidden behind an empty
    // list.
    if (n->type == XML_ATTRIBUTE_NODE) return IXMLDOMNodeListPtr(new NodeList(m_state, std::vector<xmlNodePtr>{}), false);
    return IXMLDOMNodeListPtr(new NodeList(m_state, n), false);
  }
  IXMLDOMNodePtr GetfirstChild() override {
    xmlNodePtr n = node();
    return n->type != XML_ATTRIBUTE_NODE && n->children ? Wrap(m_state, n->children) : nullptr;
  }
  IXMLDOMNodePtr GetlastChild() override {
    xmlNodePtr n = node();
    return n->type != XML_ATTRIBUTE_NODE && n->last ? Wrap(m_state, n->last) : nullptr;
  }
  IXMLDOMNodePtr GetpreviousSibling() override {
    xmlNodePtr n = node();
    return n->type != XML_ATTRIBUTE_NODE && n->prev ? Wrap(m_state, n->prev) : nullptr;
  }
  IXMLDOMNodePtr GetnextSibling() override {
    xmlNodePtr n = node();
    return n->type != XML_ATTRIBUTE_NODE && n->next ? Wrap(m_state, n->next) : nullptr;
  }
  IXMLDOMNamedNodeMapPtr Getattributes() override {
    xmlNodePtr n = node();
    if (n->type != XML_ELEMENT_NODE) return nullptr;
    return IXMLDOMNamedNodeMapPtr(new AttributeMap(m_state, n), false);
  }
  IXMLDOMDocumentPtr GetownerDocument() override {
    xmlNodePtr n = node();
    if (n->type == XML_DOCUMENT_NODE) return nullptr;
    // Wrap refuses with E_FAIL if a later load has retired the tree this node belongs to.
    return IXMLDOMDocumentPtr(Wrap(m_state, (xmlNodePtr)n->doc));
  }
  VARIANT_BOOL hasChildNodes() override {
    xmlNodePtr n = node();
    return n->type != XML_ATTRIBUTE_NODE && n->children ? VARIANT_TRUE : VARIANT_FALSE;
  }

  IXMLDOMNodePtr appendChild(IXMLDOMNode* child) override { return insertAt(child, nullptr); }

  IXMLDOMNodePtr insertBefore(IXMLDOMNode* child, const _variant_t& refChild) override {
    xmlNodePtr before = nullptr;
    // An object names the child to insert before; a null object, VT_EMPTY and VT_NULL mean append.
    // Other types are refused.
    if (refChild.vt == VT_UNKNOWN || refChild.vt == VT_DISPATCH) {
      if (refChild.punkVal) {
        IXMLDOMNodePtr ref(refChild.punkVal);
        NodeBase* rb = Inner(ref);
        // The reference has to be a direct child of this node, since LinkBefore would otherwise
        // join two unrelated sibling chains.
        if (!rb || rb->node()->parent != node()) _com_issue_error(E_INVALIDARG);
        before = rb->node();
      }
    } else if (refChild.vt != VT_EMPTY && refChild.vt != VT_NULL) {
      _com_issue_error(E_INVALIDARG);
    }
    return insertAt(child, before);
  }

  IXMLDOMNodePtr removeChild(IXMLDOMNode* child) override {
    NodeBase* cb = Inner(child);
    if (!cb || cb->node()->parent != node() || cb->node()->type == XML_ATTRIBUTE_NODE) _com_issue_error(E_INVALIDARG);
    // The node moves to the detached set, so the returned object stays usable and can be inserted
    // again.
    m_state->Detach(cb->node());
    return IXMLDOMNodePtr(child);
  }

  IXMLDOMNodePtr replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild) override {
    NodeBase* ob = Inner(oldChild);
    if (!ob || ob->node()->parent != node()) _com_issue_error(E_INVALIDARG);
    if (newChild == oldChild) return IXMLDOMNodePtr(oldChild);
    // The old child marks the place, so the new one goes in before it and only then is the old one
    // taken out.
    insertAt(newChild, ob->node());
    m_state->Detach(ob->node());
    return IXMLDOMNodePtr(oldChild);
  }

  IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep) override {
    xmlNodePtr n = node();
    if (n->type == XML_DOCUMENT_NODE) _com_issue_error(E_NOTIMPL);
    xmlNodePtr c = xmlDocCopyNode(n, n->doc, deep ? 1 : 0);
    if (!c) _com_issue_error(E_OUTOFMEMORY);
    // The copy has no parent yet, so the state takes charge of it like a newly created node.
    m_state->detached.insert(c);
    return Wrap(m_state, c);
  }

  IXMLDOMNodePtr selectSingleNode(const _bstr_t& query) override {
    std::vector<xmlNodePtr> found = select(query, true);
    return found.empty() ? nullptr : Wrap(m_state, found[0]);
  }

  IXMLDOMNodeListPtr selectNodes(const _bstr_t& query) override {
    return IXMLDOMNodeListPtr(new NodeList(m_state, select(query, false)), false);
  }

  _bstr_t transformNode(IXMLDOMNode* stylesheet) override {
    NodeBase* sb = Inner(stylesheet);
    if (!sb) _com_issue_error(E_INVALIDARG);
    QuietErrors quiet;
    xmlNodePtr sn = sb->node();
    xmlDocPtr styleDoc = nullptr;
    // The style sheet is copied because xsltParseStylesheetDoc takes the tree over and changes it.
    // A node that is not a document is copied as the root of a new one, so that a style sheet
    // embedded in another document works.
    if (sn->type == XML_DOCUMENT_NODE) {
      styleDoc = xmlCopyDoc((xmlDocPtr)sn, 1);
    } else {
      styleDoc = xmlNewDoc(BAD_CAST "1.0");
      if (styleDoc) xmlDocSetRootElement(styleDoc, xmlDocCopyNode(sn, styleDoc, 1));
    }
    if (!styleDoc) _com_issue_error(E_OUTOFMEMORY);
    // The xml instruction is part of our tree, and libxslt would treat it as an ordinary
    // instruction and match templates against it. It is removed from the copies, so the documents
    // themselves keep theirs.
    DropDeclarations(styleDoc);
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(styleDoc);
    if (!sheet) {
      // On failure the tree is still ours to free; on success xsltFreeStylesheet frees it along
      // with the sheet.
      xmlFreeDoc(styleDoc);
      _com_issue_error(E_FAIL);
    }
    xmlNodePtr n = node();
    xmlDocPtr src = nullptr;
    // The source is copied too, since stripping of white space during the transform may remove
    // nodes that objects still hold.
    if (n->type == XML_DOCUMENT_NODE) {
      src = xmlCopyDoc((xmlDocPtr)n, 1);
    } else {
      src = xmlNewDoc(BAD_CAST "1.0");
      if (src) xmlDocSetRootElement(src, xmlDocCopyNode(n, src, 1));
    }
    if (!src) {
      xsltFreeStylesheet(sheet);
      _com_issue_error(E_OUTOFMEMORY);
    }
    DropDeclarations(src);
    xmlDocPtr res = xsltApplyStylesheet(sheet, src, nullptr);
    std::string out;
    bool ok = false;
    if (res) {
      xmlChar* text = nullptr;
      int len = 0;
      // Saving follows the output settings of the sheet, so the sheet has to live until here. A
      // failure falls through to the freeing below, and the error is raised after everything is
      // released.
      if (xsltSaveResultToString(&text, &len, res, sheet) == 0) {
        out.assign(text ? (const char*)text : "", text ? len : 0);
        ok = true;
      }
      if (text) xmlFree(text);
      xmlFreeDoc(res);
    }
    xmlFreeDoc(src);
    xsltFreeStylesheet(sheet);
    if (!ok) _com_issue_error(E_FAIL);
    return B(out);
  }

 protected:
  static void DropDeclarations(xmlDocPtr d) {
    for (xmlNodePtr c = d->children; c;) {
      // Taken before the node is freed, as its next field is gone afterwards.
      xmlNodePtr next = c->next;
      if (IsXmlDeclaration(c)) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
      }
      c = next;
    }
  }

  void DetachChildren(xmlNodePtr n) {
    while (n->children) m_state->Detach(n->children);
  }

  IXMLDOMNodePtr insertAt(IXMLDOMNode* child, xmlNodePtr before) {
    NodeBase* cb = Inner(child);
    if (!cb) _com_issue_error(E_INVALIDARG);
    xmlNodePtr parent = node();
    xmlNodePtr c = cb->node();
    // Nodes are freed by the state they belong to and tied to one tree, so a node of another
    // document or of an earlier load is refused.
    if (cb->state() != m_state || c->doc != parent->doc) _com_issue_error(E_INVALIDARG);
    if (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE &&
        parent->type != XML_DOCUMENT_FRAG_NODE)
      _com_issue_error(E_FAIL);
    if (c->type == XML_ATTRIBUTE_NODE || c->type == XML_DOCUMENT_NODE) _com_issue_error(E_INVALIDARG);
    // Climbs from the target to the top. Meeting the child on the way would mean putting a node
    // inside itself, which would cut the branch off and make a cycle.
    for (xmlNodePtr a = parent; a; a = a->parent)
      if (a == c) _com_issue_error(E_INVALIDARG);
    if (parent->type == XML_DOCUMENT_NODE) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) _com_issue_error(E_FAIL);
      if (c->type == XML_ELEMENT_NODE) {
        xmlNodePtr root = xmlDocGetRootElement((xmlDocPtr)parent);
        if (root && root != c) _com_issue_error(E_FAIL);  // only one top-level element
      }
    }
    // Inserting a node before itself changes nothing; going on would unlink it and then link it to
    // itself.
    if (before == c) return IXMLDOMNodePtr(child);
    // A node still in a tree is moved, so it leaves its old place first. Once linked it is freed
    // with the tree, and an entry left in the detached set would then be a dangling pointer.
    if (c->parent || c->prev || c->next) xmlUnlinkNode(c);
    m_state->detached.erase(c);
    LinkBefore(parent, c, before);
    return IXMLDOMNodePtr(child);
  }

  std::vector<xmlNodePtr> select(const _bstr_t& query, bool first) {
    QuietErrors quiet;
    xmlNodePtr n = node();
    xmlXPathContextPtr ctx = xmlXPathNewContext(n->doc ? n->doc : (xmlDocPtr)n);
    if (!ctx) _com_issue_error(E_OUTOFMEMORY);
    // Relative queries start at this node; a query that begins with a slash starts at the top of
    // the document.
    ctx->node = n;
    xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST U8(query).c_str(), ctx);
    // Expressions that give a number, text or truth value, such as count(*), are refused; an empty
    // node set is a valid result.
    if (!res || res->type != XPATH_NODESET) {
      if (res) xmlXPathFreeObject(res);
      xmlXPathFreeContext(ctx);
      _com_issue_error(E_FAIL);
    }
    std::vector<xmlNodePtr> out;
    if (res->nodesetval) {
      for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
        xmlNodePtr f = res->nodesetval->nodeTab[i];
        // Namespace entries in a node set are a different struct behind the same pointer type, so
        // treating them as nodes would read the wrong fields.
        if (!f || f->type == XML_NAMESPACE_DECL) continue;
        out.push_back(f);
        if (first) break;
      }
    }
    xmlXPathFreeObject(res);
    xmlXPathFreeContext(ctx);
    return out;
  }

  std::shared_ptr<DocState> m_state;
  xmlNodePtr m_node;
};

class GenericNode : public NodeT<IXMLDOMNode> {
 public:
  using NodeT::NodeT;
};

class ElementNode : public NodeT<IXMLDOMElement> {
 public:
  using NodeT::NodeT;

  _bstr_t GettagName() override { return GetnodeName(); }

  _variant_t getAttribute(const _bstr_t& name) override {
    xmlAttrPtr a = find(name);
    if (!a) {
      _variant_t v;
      v.vt = VT_NULL;
      return v;
    }
    return _variant_t(B(TakeXmlString(xmlNodeGetContent((xmlNodePtr)a))));
  }

  void setAttribute(const _bstr_t& name, const _variant_t& value) override {
    std::string n = U8(name);
    if (xmlValidateName(BAD_CAST n.c_str(), 0) != 0) _com_issue_error(E_FAIL);
    // xmlSetProp stores the value as plain text (no entity parsing).
    std::string v = U8(_bstr_t(static_cast<const VARIANT&>(value)));
    xmlAttrPtr a = find(name);
    // xmlSetProp frees the old value nodes of an existing attribute, so they are detached first in
    // case an object holds one.
    if (a) {
      while (a->children) m_state->Detach(a->children);
      xmlSetProp(m_node, a->name, BAD_CAST v.c_str());
    } else {
      xmlSetProp(m_node, BAD_CAST n.c_str(), BAD_CAST v.c_str());
    }
  }

  void removeAttribute(const _bstr_t& name) override {
    xmlAttrPtr a = find(name);
    // Detached and not freed, because an attribute object may still hold it. An unknown name is
    // ignored.
    if (a) m_state->Detach((xmlNodePtr)a);
  }

  IXMLDOMAttributePtr getAttributeNode(const _bstr_t& name) override {
    xmlAttrPtr a = find(name);
    return a ? IXMLDOMAttributePtr(Wrap(m_state, (xmlNodePtr)a)) : nullptr;
  }

  IXMLDOMNodeListPtr getElementsByTagName(const _bstr_t& name) override {
    std::vector<xmlNodePtr> out;
    std::string want = U8(name);
    Collect(m_node, want, &out);
    return IXMLDOMNodeListPtr(new NodeList(m_state, std::move(out)), false);
  }

  // Depth first, each element before its descendants, so matches come in document order. The
  // starting node itself is not tested, and * takes every element below it.
  static void Collect(xmlNodePtr under, const std::string& name, std::vector<xmlNodePtr>* out) {
    for (xmlNodePtr c = under->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (name == "*" || name == (const char*)c->name) out->push_back(c);
      Collect(c, name, out);
    }
  }

 private:
  xmlAttrPtr find(const _bstr_t& name) {
    std::string want = U8(name);
    for (xmlAttrPtr a = m_node->properties; a; a = a->next) {
      std::string have = (const char*)a->name;
      // libxml2 stores prefix and local name apart; they are joined so that xml:lang is found by
      // that full name.
      if (a->ns && a->ns->prefix) have = std::string((const char*)a->ns->prefix) + ":" + have;
      if (have == want) return a;
    }
    return nullptr;
  }
};

class AttributeNode : public NodeT<IXMLDOMAttribute> {
 public:
  using NodeT::NodeT;
  _bstr_t Getname() override { return GetnodeName(); }
  _variant_t Getvalue() override { return GetnodeValue(); }
  void Putvalue(const _variant_t& value) override { PutnodeValue(value); }
};

class TextNode : public NodeT<IXMLDOMText> {
 public:
  using NodeT::NodeT;
  _bstr_t Getdata() override { return B(m_node->content ? (const char*)m_node->content : ""); }
  void Putdata(const _bstr_t& data) override { xmlNodeSetContent(m_node, BAD_CAST U8(data).c_str()); }
  // Counts UTF-16 units because the content passes through _bstr_t; a character outside the basic
  // plane counts as two.
  long Getlength() override { return (long)Getdata().length(); }
};

class PINode : public NodeT<IXMLDOMProcessingInstruction> {
 public:
  using NodeT::NodeT;
  _bstr_t Gettarget() override { return B(m_node->name); }
  _bstr_t Getdata() override { return B(m_node->content ? (const char*)m_node->content : ""); }
  void Putdata(const _bstr_t& data) override { xmlNodeSetContent(m_node, BAD_CAST U8(data).c_str()); }
};

class Document : public NodeT<IXMLDOMDocument> {
 public:
  explicit Document(std::shared_ptr<DocState> st) : NodeT(std::move(st), nullptr) {}

  // Read anew on each call, so the object follows a load to the fresh tree while older node
  // objects keep pointing into the retired one.
  xmlNodePtr node() override { return (xmlNodePtr)m_state->doc; }

  VARIANT_BOOL load(const _variant_t& source) override {
    if (source.vt != VT_BSTR) _com_issue_error(E_INVALIDARG);
    std::string path = NativePath(source);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      fail(kErrorNotFound, "The system cannot locate the object specified.", path, 0, 0);
      return VARIANT_FALSE;
    }
    struct stat st;
    // The size is checked up front, and again while reading, since a file can grow or report no
    // size, as a pipe does. A file of exactly 64 MiB is still read.
    if (stat(path.c_str(), &st) == 0 && st.st_size > kMaxLoadBytes) {
      fail(kErrorParse, "The file is too large to load.", path, 0, 0);
      return VARIANT_FALSE;
    }
    std::string bytes;
    char buf[65536];
    // The last read usually fails for coming up short but still delivers bytes, so gcount decides
    // whether the loop goes on.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
      bytes.append(buf, size_t(in.gcount()));
      if (bytes.size() > size_t(kMaxLoadBytes)) {
        fail(kErrorParse, "The file is too large to load.", path, 0, 0);
        return VARIANT_FALSE;
      }
    }
    return parse(bytes, path, nullptr);
  }

  // The text is UTF-8 by now whatever its declaration says, so the encoding is given; load passes
  // null and lets libxml2 find it from the bytes and the declaration.
  VARIANT_BOOL loadXML(const _bstr_t& xml) override { return parse(U8(xml), "", "UTF-8"); }

  // Writes a new file beside the old one and puts it in its place, so that a
  // full disk or a crash leaves the former file whole. The file is the
  // owner's only.
  void save(const _variant_t& destination) override {
    if (destination.vt != VT_BSTR) _com_issue_error(E_INVALIDARG);
    std::string path = NativePath(destination);
    std::string text = SerializeDocument(m_state->doc);
    std::string tmp = path + ".saving-XXXXXX";
    // mkstemp replaces the six X in place and creates the file for the owner alone. It lies in the
    // target's directory, since rename works within one file system.
    int fd = mkstemp(tmp.data());
    if (fd < 0) _com_issue_error(HRESULT_FROM_WIN32(ErrnoToWin32(errno)));
    int err = 0;
    size_t done = 0;
    while (done < text.size()) {
      // write may take part of the data, so the loop goes on from done. A call broken off by a
      // signal is repeated, and a result of 0 counts as a full disk, which also keeps the loop
      // from running on forever.
      ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        err = n < 0 ? errno : ENOSPC;
        break;
      }
      done += size_t(n);
    }
    // The data must be on disk before rename gives it the final name; otherwise a crash could
    // leave an empty file there. An earlier error is kept, but close runs in any case so the
    // descriptor is not lost.
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
      // The target has not been touched if a step failed, so removing the temporary file is all
      // there is to undo.
      unlink(tmp.c_str());
      _com_issue_error(HRESULT_FROM_WIN32(ErrnoToWin32(err)));
    }
  }

  VARIANT_BOOL Getasync() override { return m_state->async ? VARIANT_TRUE : VARIANT_FALSE; }
  void Putasync(VARIANT_BOOL v) override { m_state->async = v != VARIANT_FALSE; }
  VARIANT_BOOL GetvalidateOnParse() override { return m_state->validateOnParse ? VARIANT_TRUE : VARIANT_FALSE; }
  void PutvalidateOnParse(VARIANT_BOOL v) override { m_state->validateOnParse = v != VARIANT_FALSE; }
  VARIANT_BOOL GetresolveExternals() override { return m_state->resolveExternals ? VARIANT_TRUE : VARIANT_FALSE; }
  void PutresolveExternals(VARIANT_BOOL v) override { m_state->resolveExternals = v != VARIANT_FALSE; }
  VARIANT_BOOL GetpreserveWhiteSpace() override { return m_state->preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE; }
  // Set it before loading: parse drops blank text from the tree for good, and turning it on later
  // just stops Gettext from trimming.
  void PutpreserveWhiteSpace(VARIANT_BOOL v) override { m_state->preserveWhiteSpace = v != VARIANT_FALSE; }

  IXMLDOMParseErrorPtr GetparseError() override {
    const DocState& s = *m_state;
    return IXMLDOMParseErrorPtr(new ParseError(s.errorCode, s.errorReason, s.errorUrl, s.errorLine, s.errorColumn),
                                false);
  }

  IXMLDOMElementPtr GetdocumentElement() override {
    xmlNodePtr root = xmlDocGetRootElement(m_state->doc);
    return root ? IXMLDOMElementPtr(Wrap(m_state, root)) : nullptr;
  }

  IXMLDOMElementPtr createElement(const _bstr_t& tagName) override {
    std::string name = U8(tagName);
    if (xmlValidateName(BAD_CAST name.c_str(), 0) != 0) _com_issue_error(E_FAIL);
    xmlNodePtr n = xmlNewDocNode(m_state->doc, nullptr, BAD_CAST name.c_str(), nullptr);
    return IXMLDOMElementPtr(adopt(n));
  }

  IXMLDOMTextPtr createTextNode(const _bstr_t& data) override {
    std::string text = U8(data);
    xmlNodePtr n = xmlNewDocTextLen(m_state->doc, BAD_CAST text.c_str(), (int)text.size());
    return IXMLDOMTextPtr(adopt(n));
  }

  IXMLDOMProcessingInstructionPtr createProcessingInstruction(const _bstr_t& target, const _bstr_t& data) override {
    std::string t = U8(target);
    if (xmlValidateName(BAD_CAST t.c_str(), 0) != 0) _com_issue_error(E_FAIL);
    xmlNodePtr n = xmlNewDocPI(m_state->doc, BAD_CAST t.c_str(), BAD_CAST U8(data).c_str());
    return IXMLDOMProcessingInstructionPtr(adopt(n));
  }

  IXMLDOMAttributePtr createAttribute(const _bstr_t& name) override {
    std::string n = U8(name);
    if (xmlValidateName(BAD_CAST n.c_str(), 0) != 0) _com_issue_error(E_FAIL);
    xmlAttrPtr a = xmlNewDocProp(m_state->doc, BAD_CAST n.c_str(), BAD_CAST "");
    return IXMLDOMAttributePtr(adopt((xmlNodePtr)a));
  }

  IXMLDOMNodeListPtr getElementsByTagName(const _bstr_t& tagName) override {
    std::vector<xmlNodePtr> out;
    ElementNode::Collect((xmlNodePtr)m_state->doc, U8(tagName), &out);
    return IXMLDOMNodeListPtr(new NodeList(m_state, std::move(out)), false);
  }

 private:
  static DWORD ErrnoToWin32(int e) {
    switch (e) {
      // mkstemp creates its file, so ENOENT means the directory is missing and not the file.
      case ENOENT: return ERROR_PATH_NOT_FOUND;
      case EACCES:
      case EPERM: return ERROR_ACCESS_DENIED;
      case EROFS: return ERROR_WRITE_PROTECT;
      case ENOSPC: return 112;  // disk full
      case EISDIR: return ERROR_ACCESS_DENIED;
      default: return ERROR_CANTWRITE;
    }
  }

  // The create methods end here: a null from libxml2 becomes an exception, and a new node belongs
  // to the detached set until insertAt links it.
  IXMLDOMNodePtr adopt(xmlNodePtr n) {
    if (!n) _com_issue_error(E_OUTOFMEMORY);
    m_state->detached.insert(n);
    return Wrap(m_state, n);
  }

  void fail(long code, const std::string& reason, const std::string& url, long line, long col) {
    // A failed load leaves an empty document, as MSXML does.
    m_state->Replace(DocState::NewDoc());
    m_state->errorCode = code;
    m_state->errorReason = reason;
    m_state->errorUrl = url;
    m_state->errorLine = line;
    m_state->errorColumn = col;
  }

  static bool DeclaresEntities(xmlDtdPtr dtd) {
    if (!dtd) return false;
    auto count = [](void* table) { return table ? xmlHashSize(static_cast<xmlHashTablePtr>(table)) : 0; };
    return count(dtd->entities) > 0 || count(dtd->pentities) > 0;
  }

  static bool HasDeclaration(const std::string& bytes) {
    size_t i = 0;
    // A byte order mark of three bytes may come before the declaration. The white space after the
    // five characters tells it from other instructions, such as xml-stylesheet.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    return bytes.compare(i, 5, "<?xml") == 0 && i + 5 < bytes.size() && IsXmlSpace(bytes[i + 5]);
  }

  void DropBlankText(xmlNodePtr n) {
    for (xmlNodePtr c = n->children; c;) {
      xmlNodePtr next = c->next;
      if (c->type == XML_TEXT_NODE && IsBlank(c->content)) {
        // xmlNodeGetSpacePreserve gives 1 where xml:space="preserve" is in force, and blank text
        // there stays.
        if (n->type != XML_ELEMENT_NODE || xmlNodeGetSpacePreserve(n) != 1) {
          // Freed at once and not detached, because no object points into a tree that has just
          // been parsed.
          xmlUnlinkNode(c);
          xmlFreeNode(c);
        }
      } else if (c->type == XML_ELEMENT_NODE) {
        DropBlankText(c);
      }
      c = next;
    }
  }

  VARIANT_BOOL parse(const std::string& bytes, const std::string& url, const char* encoding) {
    InitLibxml();
    QuietErrors quiet;
    // No network, no external entities or DTDs are fetched.
    int options = XML_PARSE_NONET;
    xmlDocPtr d = xmlReadMemory(bytes.data(), (int)bytes.size(), url.empty() ? nullptr : url.c_str(), encoding,
                                options);
    // A tree without a root element counts as a failure as well. The message is copied out before
    // the tree is freed and fail builds a new one.
    if (!d || !xmlDocGetRootElement(d)) {
      xmlErrorPtr e = xmlGetLastError();
      std::string reason = e && e->message ? Trim(e->message) : "The document has no top-level element.";
      long line = e ? e->line : 0, col = e ? e->int2 : 0;
      if (d) xmlFreeDoc(d);
      fail(kErrorParse, reason, url, line, col);
      return VARIANT_FALSE;
    }
    // Entities are not read: their expansion has no bound (a few kilobytes
    // can stand for gigabytes of text), and no document of the system uses them.
    if (DeclaresEntities(d->intSubset) || DeclaresEntities(d->extSubset)) {
      xmlFreeDoc(d);
      fail(kErrorParse, "The document declares entities, which are not read.", url, 0, 0);
      return VARIANT_FALSE;
    }
    if (!m_state->preserveWhiteSpace) DropBlankText((xmlNodePtr)d);
    if (HasDeclaration(bytes)) {
      // The declaration becomes the "xml" instruction, as MSXML shows it.
      std::string data = "version=\"" + std::string(d->version ? (const char*)d->version : "1.0") + "\"";
      // Built before the encoding field is overwritten below, so the instruction keeps the
      // encoding libxml2 recorded. Version 1.0 with UTF-8 gives version="1.0" encoding="UTF-8".
      if (d->encoding) data += " encoding=\"" + std::string((const char*)d->encoding) + "\"";
      if (d->standalone == 1) data += " standalone=\"yes\"";
      xmlNodePtr pi = xmlNewDocPI(d, BAD_CAST "xml", BAD_CAST data.c_str());
      if (pi) LinkBefore((xmlNodePtr)d, pi, d->children);
    }
    xmlFree((void*)d->encoding);
    d->encoding = xmlStrdup(BAD_CAST "UTF-8");
    m_state->Replace(d);
    m_state->errorCode = 0;
    m_state->errorReason.clear();
    m_state->errorUrl = url;
    m_state->errorLine = m_state->errorColumn = 0;
    return VARIANT_TRUE;
  }
};

IXMLDOMNodePtr Wrap(const std::shared_ptr<DocState>& st, xmlNodePtr n) {
  if (!n) return nullptr;
  // Each call makes a new object, so two pointers can stand for one node, and node() tells which
  // node it is. The object holds the shared state, which keeps the node alive.
  IXMLDOMNode* p = nullptr;
  switch (n->type) {
    case XML_ELEMENT_NODE: p = new ElementNode(st, n); break;
    case XML_ATTRIBUTE_NODE: p = new AttributeNode(st, n); break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: p = new TextNode(st, n); break;
    case XML_PI_NODE: p = new PINode(st, n); break;
    case XML_DOCUMENT_NODE:
      if ((xmlDocPtr)n != st->doc) _com_issue_error(E_FAIL);  // a tree of an earlier load
      p = new Document(st);
      break;
    default: p = new GenericNode(st, n); break;
  }
  return IXMLDOMNodePtr(p, false);
}

IUnknown* NewDocument() {
  // The factory reports failure by null, which CoCreateInstance turns into E_OUTOFMEMORY, so no
  // exception may leave here.
  try {
    return static_cast<IXMLDOMDocument*>(new Document(std::make_shared<DocState>()));
  } catch (...) {
    return nullptr;
  }
}

struct Registrar {
  // g_registrar runs this before main, so the names are known to CLSIDFromProgID without a call at
  // start-up. One factory serves them all; two names share CLSID_DOMDocument.
  Registrar() {
    TavRegisterComClass(CLSID_DOMDocument, u"Msxml2.DOMDocument", NewDocument);
    TavRegisterComClass(CLSID_DOMDocument30, u"Msxml2.DOMDocument.3.0", NewDocument);
    TavRegisterComClass(CLSID_DOMDocument60, u"Msxml2.DOMDocument.6.0", NewDocument);
    TavRegisterComClass(CLSID_FreeThreadedDOMDocument, u"Msxml2.FreeThreadedDOMDocument", NewDocument);
    TavRegisterComClass(CLSID_DOMDocument, u"Microsoft.XMLDOM", NewDocument);
  }
} g_registrar;

}  // namespace
