// Small functions over TinyXML for the exchange documents: reading texts, numbers and
// attributes through handles (numbers strictly, in the C locale), adding elements, printing a
// document compactly, and the size and depth an outside document may have before it is parsed.
#pragma once

#include <tinyxml.h>

#include <string>

// Limits of an outside document: TinyXML parses recursively, so a deeply nested text is refused
// before it reaches the parser.
constexpr size_t kBLXmlMaxSize = 1 << 20;  // bytes
constexpr int kBLXmlMaxDepth = 32;         // nested elements

// True when the text is at most kBLXmlMaxSize bytes and its elements nest at most kBLXmlMaxDepth
// deep (comments, declarations, CDATA sections and quoted attribute values are skipped).
bool BL_XmlWithinLimits(const char* text, size_t size);

// A number as the exchange documents write it: optional blanks and sign, digits with an optional
// point and exponent, nothing else; read in the C locale whatever the process's locale. False
// for anything else, infinities and NaN included.
bool BL_XmlParseDouble(const std::string& text, double* value);

// The text of the handle's element (its first child, when that is a text node; TinyXML has
// decoded the character entities), or def when there is none.
std::string BL_XmlGetText(TiXmlHandle handle, const char* def);
// The element's attribute, or def when the element or the attribute is missing.
std::string BL_XmlGetAttribute(TiXmlHandle handle, const char* name, const char* def);
// The text as a number: def when there is no text; false when there is one that is no number.
bool BL_XmlGetTextDouble(TiXmlHandle handle, double def, double* value);
// The attribute as a number: def when it is missing; false when it is there and no number.
bool BL_XmlGetAttributeDouble(TiXmlHandle handle, const char* name, double def, double* value);
// The text as a decimal integer (optional blanks and sign, digits, within int): def when there is
// no text; false when there is one that is no such integer.
bool BL_XmlGetTextInt(TiXmlHandle handle, int def, int* value);
// The attribute as a decimal integer: def when it is missing; false when it is no such integer.
bool BL_XmlGetAttributeInt(TiXmlHandle handle, const char* name, int def, int* value);

// The text with every character entity replaced by its character: the five named ones of XML and
// numeric ones (decimal or hexadecimal) of characters up to 255; any other is left as it stands.
std::string BL_XmlDecodeEntities(const std::string& text);

// A new empty child element at the end of node, or null.
TiXmlElement* BL_XmlAddElement(TiXmlNode* node, const char* name);
// A new child element holding one text node (stored as it is, escaped when printed), or null.
TiXmlElement* BL_XmlAddText(TiXmlNode* node, const char* name, const char* text);
// As BL_XmlAddText with the text printed from the format (at most 10239 characters).
TiXmlElement* BL_XmlAddTextF(TiXmlNode* node, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The document without indentation, each top-level node followed by a line feed.
std::string BL_XmlPrint(const TiXmlDocument& document);
