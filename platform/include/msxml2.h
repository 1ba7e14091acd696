// The MSXML document object model: the interfaces the system calls, in the
// form of the wrappers that an imported type library gives (methods return
// values and smart pointers and raise _com_error on failure).
//
// Documents come from CoCreateInstance with CLSID_DOMDocument (or the ProgIDs
// "Msxml2.DOMDocument" and "Microsoft.XMLDOM"), built over libxml2:
// - load() and loadXML() return VARIANT_FALSE for a missing or malformed
//   source and leave the document empty; parseError tells why.
// - An XML declaration is the processing instruction "xml", as in MSXML: a
//   loaded file with a declaration shows it as the first child, and save()
//   writes such an instruction as the declaration. The file is always written
//   in UTF-8, with no indentation added.
// - Whitespace: with preserveWhiteSpace off (the default), load() drops text
//   nodes that hold only whitespace, and the text property trims whitespace
//   at both ends of the concatenated text. With it on, both are kept as they
//   are. Text nodes created by createTextNode are never changed.
// - selectNodes and selectSingleNode take XPath 1.0 expressions; a missing
//   node is a null result, an invalid expression raises E_FAIL.
// - Paths may be written with backslashes.
#pragma once

#include "windows.h"
#include "comdef.h"

struct IXMLDOMNode;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMDocument;
struct IXMLDOMElement;
struct IXMLDOMAttribute;
struct IXMLDOMText;
struct IXMLDOMProcessingInstruction;
struct IXMLDOMParseError;

_COM_SMARTPTR_TYPEDEF(IXMLDOMNode, __uuidof(IXMLDOMNode));
_COM_SMARTPTR_TYPEDEF(IXMLDOMNodeList, __uuidof(IXMLDOMNodeList));
_COM_SMARTPTR_TYPEDEF(IXMLDOMNamedNodeMap, __uuidof(IXMLDOMNamedNodeMap));
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument, __uuidof(IXMLDOMDocument));
_COM_SMARTPTR_TYPEDEF(IXMLDOMElement, __uuidof(IXMLDOMElement));
_COM_SMARTPTR_TYPEDEF(IXMLDOMAttribute, __uuidof(IXMLDOMAttribute));
_COM_SMARTPTR_TYPEDEF(IXMLDOMText, __uuidof(IXMLDOMText));
_COM_SMARTPTR_TYPEDEF(IXMLDOMProcessingInstruction, __uuidof(IXMLDOMProcessingInstruction));
_COM_SMARTPTR_TYPEDEF(IXMLDOMParseError, __uuidof(IXMLDOMParseError));

enum tagDOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};
typedef enum tagDOMNodeType DOMNodeType;

struct TAVAPI IXMLDOMNode : IDispatch {
  static constexpr IID tav_iid = {0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

  virtual _bstr_t GetnodeName() = 0;
  virtual DOMNodeType GetnodeType() = 0;
  virtual _variant_t GetnodeValue() = 0;
  virtual void PutnodeValue(const _variant_t& value) = 0;
  // Text of the node and its descendants (see the whitespace rule above).
  virtual _bstr_t Gettext() = 0;
  // Replaces the node's children by one text node.
  virtual void Puttext(const _bstr_t& text) = 0;
  // The node written as XML.
  virtual _bstr_t Getxml() = 0;

  virtual IXMLDOMNodePtr GetparentNode() = 0;
  virtual IXMLDOMNodeListPtr GetchildNodes() = 0;
  virtual IXMLDOMNodePtr GetfirstChild() = 0;
  virtual IXMLDOMNodePtr GetlastChild() = 0;
  virtual IXMLDOMNodePtr GetpreviousSibling() = 0;
  virtual IXMLDOMNodePtr GetnextSibling() = 0;
  // Null for nodes other than elements.
  virtual IXMLDOMNamedNodeMapPtr Getattributes() = 0;
  virtual IXMLDOMDocumentPtr GetownerDocument() = 0;
  virtual VARIANT_BOOL hasChildNodes() = 0;

  // Tree changes. A node that already has a parent is moved. Nodes of
  // another document are refused with E_INVALIDARG.
  virtual IXMLDOMNodePtr appendChild(IXMLDOMNode* child) = 0;
  virtual IXMLDOMNodePtr insertBefore(IXMLDOMNode* child, const _variant_t& refChild) = 0;
  virtual IXMLDOMNodePtr removeChild(IXMLDOMNode* child) = 0;
  virtual IXMLDOMNodePtr replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild) = 0;
  virtual IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep) = 0;

  virtual IXMLDOMNodePtr selectSingleNode(const _bstr_t& query) = 0;
  virtual IXMLDOMNodeListPtr selectNodes(const _bstr_t& query) = 0;

  // Applies an XSLT style sheet (a document or node) to this node and
  // returns the output as text.
  virtual _bstr_t transformNode(IXMLDOMNode* stylesheet) = 0;

  // Raw forms of the most used properties.
  HRESULT get_text(BSTR* text);
  HRESULT get_nodeName(BSTR* name);
  HRESULT get_xml(BSTR* xml);
};

struct TAVAPI IXMLDOMNodeList : IDispatch {
  static constexpr IID tav_iid = {0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  virtual long Getlength() = 0;
  // Null past the end.
  virtual IXMLDOMNodePtr Getitem(long index) = 0;
  virtual IXMLDOMNodePtr nextNode() = 0;
  virtual void reset() = 0;
};

struct TAVAPI IXMLDOMNamedNodeMap : IDispatch {
  static constexpr IID tav_iid = {0x2933BF83, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  virtual long Getlength() = 0;
  // Attributes in document order; null past the end.
  virtual IXMLDOMNodePtr Getitem(long index) = 0;
  virtual IXMLDOMNodePtr getNamedItem(const _bstr_t& name) = 0;
  virtual IXMLDOMNodePtr nextNode() = 0;
  virtual void reset() = 0;
};

struct TAVAPI IXMLDOMAttribute : IXMLDOMNode {
  static constexpr IID tav_iid = {0x2933BF85, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  virtual _bstr_t Getname() = 0;
  virtual _variant_t Getvalue() = 0;
  virtual void Putvalue(const _variant_t& value) = 0;
};

struct TAVAPI IXMLDOMElement : IXMLDOMNode {
  static constexpr IID tav_iid = {0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  virtual _bstr_t GettagName() = 0;
  // VT_NULL when the attribute is missing.
  virtual _variant_t getAttribute(const _bstr_t& name) = 0;
  virtual void setAttribute(const _bstr_t& name, const _variant_t& value) = 0;
  virtual void removeAttribute(const _bstr_t& name) = 0;
  virtual IXMLDOMAttributePtr getAttributeNode(const _bstr_t& name) = 0;
  virtual IXMLDOMNodeListPtr getElementsByTagName(const _bstr_t& name) = 0;
};

struct TAVAPI IXMLDOMText : IXMLDOMNode {
  static constexpr IID tav_iid = {0x2933BF87, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  virtual _bstr_t Getdata() = 0;
  virtual void Putdata(const _bstr_t& data) = 0;
  virtual long Getlength() = 0;
};

struct TAVAPI IXMLDOMProcessingInstruction : IXMLDOMNode {
  static constexpr IID tav_iid = {0x2933BF89, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  virtual _bstr_t Gettarget() = 0;
  virtual _bstr_t Getdata() = 0;
  virtual void Putdata(const _bstr_t& data) = 0;
};

struct TAVAPI IXMLDOMParseError : IDispatch {
  static constexpr IID tav_iid = {0x3EFAA426, 0x272F, 0x11D2, {0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82}};
  // 0 when the last load succeeded.
  virtual long GeterrorCode() = 0;
  virtual _bstr_t Getreason() = 0;
  virtual _bstr_t Geturl() = 0;
  virtual long Getline() = 0;
  virtual long Getlinepos() = 0;
};

struct TAVAPI IXMLDOMDocument : IXMLDOMNode {
  static constexpr IID tav_iid = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

  // source: a path (VT_BSTR). Returns VARIANT_TRUE when the document loaded.
  virtual VARIANT_BOOL load(const _variant_t& source) = 0;
  virtual VARIANT_BOOL loadXML(const _bstr_t& xml) = 0;
  // destination: a path (VT_BSTR). Raises _com_error when it cannot write.
  virtual void save(const _variant_t& destination) = 0;

  virtual VARIANT_BOOL Getasync() = 0;
  virtual void Putasync(VARIANT_BOOL value) = 0;
  virtual VARIANT_BOOL GetvalidateOnParse() = 0;
  virtual void PutvalidateOnParse(VARIANT_BOOL value) = 0;
  virtual VARIANT_BOOL GetresolveExternals() = 0;
  virtual void PutresolveExternals(VARIANT_BOOL value) = 0;
  virtual VARIANT_BOOL GetpreserveWhiteSpace() = 0;
  virtual void PutpreserveWhiteSpace(VARIANT_BOOL value) = 0;
  virtual IXMLDOMParseErrorPtr GetparseError() = 0;

  virtual IXMLDOMElementPtr GetdocumentElement() = 0;
  virtual IXMLDOMElementPtr createElement(const _bstr_t& tagName) = 0;
  virtual IXMLDOMTextPtr createTextNode(const _bstr_t& data) = 0;
  virtual IXMLDOMProcessingInstructionPtr createProcessingInstruction(const _bstr_t& target,
                                                                      const _bstr_t& data) = 0;
  virtual IXMLDOMAttributePtr createAttribute(const _bstr_t& name) = 0;
  virtual IXMLDOMNodeListPtr getElementsByTagName(const _bstr_t& tagName) = 0;

  // Raw forms.
  HRESULT put_async(VARIANT_BOOL value);
  HRESULT put_validateOnParse(VARIANT_BOOL value);
};

// The version-independent document class and its variants; all make the
// same document.
extern TAVAPI const CLSID CLSID_DOMDocument;
extern TAVAPI const CLSID CLSID_DOMDocument30;
extern TAVAPI const CLSID CLSID_DOMDocument60;
extern TAVAPI const CLSID CLSID_FreeThreadedDOMDocument;

// The names an imported type library puts in its namespace.
namespace MSXML2 {
using ::DOMNodeType;
using ::IXMLDOMAttribute;
using ::IXMLDOMAttributePtr;
using ::IXMLDOMDocument;
using ::IXMLDOMDocumentPtr;
using ::IXMLDOMElement;
using ::IXMLDOMElementPtr;
using ::IXMLDOMNamedNodeMap;
using ::IXMLDOMNamedNodeMapPtr;
using ::IXMLDOMNode;
using ::IXMLDOMNodeList;
using ::IXMLDOMNodeListPtr;
using ::IXMLDOMNodePtr;
using ::IXMLDOMParseError;
using ::IXMLDOMParseErrorPtr;
using ::IXMLDOMProcessingInstruction;
using ::IXMLDOMProcessingInstructionPtr;
using ::IXMLDOMText;
using ::IXMLDOMTextPtr;
typedef ::IXMLDOMDocument IXMLDOMDocument2;
typedef ::IXMLDOMDocumentPtr IXMLDOMDocument2Ptr;
typedef ::IXMLDOMDocument IXMLDOMDocument3;
typedef ::IXMLDOMDocumentPtr IXMLDOMDocument3Ptr;
}  // namespace MSXML2
