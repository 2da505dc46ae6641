// The exchange documents apart from the room: the limits of an outside document, strict numbers,
// the answer, output and error documents as the CAD product reads them, and the plug-in files.
#include "Bl/internal/BLKandoriDoc.h"
#include "Bl/internal/BLXml.h"

#include <zeftest/files.h>

#include <cstdlib>
#include <string>

namespace {

// The sample carries the cases the reader must handle: blanks around a number, an entity in a
// text, and a second child of Devices that is not called Device and has few elements.
const char kTwoDevices[] =
    "<KandoriData>"
    "<Room><Corner x=\"5000\" y=\"4000\" z=\"2700\"/><Corner x=\"0\" y=\"0\" z=\"0\"/></Room>"
    "<Devices>"
    "<Device><ProductID>TSD-300</ProductID><AirFlow> 50.5 </AirFlow><AcadHandle>1A2B3C4D5E</AcadHandle>"
    "<PartID>P&amp;1</PartID><PartClassID>83</PartClassID><Position x=\"1000\" y=\"2000.5\" z=\"2700\"/>"
    "<Direction x=\"0\" y=\"0\" z=\"-1\"/><Normal x=\"-1\" y=\"0\" z=\"0\"/></Device>"
    "<Other><ProductID>TEV-100</ProductID><PartClassID>72</PartClassID></Other>"
    "</Devices></KandoriData>";

TEST(BlXml, ReadsTheInputDocument) {
  BL_KandoriInput input;
  std::string error;
  // The reader returns 0 for a document it took, 1 for a bad number, and -1 for a document it
  // refused as a whole.
  ASSERT_EQ(BL_ReadKandoriInput(kTwoDevices, &input, &error), 0) << error;
  EXPECT_EQ(input.corner[0].x, 5000);
  EXPECT_EQ(input.corner[1].z, 0);
  // The element named Other counts as a device too, so the children of Devices are taken whatever
  // their name.
  ASSERT_EQ(input.devices.size(), 2u);
  const BL_KandoriDevice& d = input.devices[0];
  EXPECT_EQ(d.productId, "TSD-300");
  EXPECT_EQ(d.airFlow, 50.5);
  EXPECT_EQ(d.acadHandle, "1A2B3C4D5E");
  EXPECT_EQ(d.partId, "P&1");
  EXPECT_EQ(d.partClass, 83);
  EXPECT_EQ(d.position.y, 2000.5);
  EXPECT_EQ(d.direction.z, -1);
  EXPECT_EQ(d.normal.x, -1);
  // Missing elements and attributes read as empty and 0.
  EXPECT_EQ(input.devices[1].airFlow, 0);
  EXPECT_EQ(input.devices[1].position.x, 0);
  EXPECT_EQ(input.devices[1].acadHandle, "");
}

// Numbers are read the same whatever the process's locale says, and only as numbers.
TEST(BlXml, StrictNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Blanks around a number are allowed, blanks inside it are not. A decimal comma is refused
  // rather than read as 12, and 1e999 is refused rather than turned into infinity.
  const Case cases[] = {{"12.25", true, 12.25}, {" -3e2 ", true, -300}, {"+7", true, 7},     {"12,25", false, 0},
                        {"0x10", false, 0},     {"1.2.3", false, 0},    {"", false, 0},      {"inf", false, 0},
                        {"5 6", false, 0},      {"1e999", false, 0},    {".5", true, 0.5},   {"-", false, 0}};
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(BL_XmlParseDouble(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(BlXml, StrictIntegersInTextsAndAttributes) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{"83", true, 83},       {" -72 ", true, -72},     {"+5", true, 5},         {"8.3", false, 0},
                        {"83x", false, 0},      {"", false, 0},           {"-", false, 0},         {"0x10", false, 0},
                        {"2147483647", true, 2147483647},                 {"2147483648", false, 0}, {"1 2", false, 0}};
  for (const Case& c : cases) {
    TiXmlDocument document;
    // The same text is placed in the attribute and in the element, so one table tests both
    // readers.
    document.Parse((std::string("<a n=\"") + c.text + "\">" + c.text + "</a>").c_str());
    ASSERT_FALSE(document.Error()) << c.text;
    TiXmlHandle a(document.RootElement());
    int text = -1, attribute = -1;
    // An empty element has no text: the default.
    const bool empty = c.text[0] == '\0';
    // The two readers differ on an empty text: the element then counts as having no value and
    // gives the default 9 with success, while an attribute that is present but empty is a bad
    // number.
    EXPECT_EQ(BL_XmlGetTextInt(a, 9, &text), c.ok || empty) << c.text;
    EXPECT_EQ(BL_XmlGetAttributeInt(a, "n", 9, &attribute), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(text, c.value) << c.text;
      EXPECT_EQ(attribute, c.value) << c.text;
    }
    if (empty) {
      EXPECT_EQ(text, 9);
    }
  }
  // Missing element or attribute: the default.
  TiXmlDocument document;
  document.Parse("<a/>");
  int value = 0;
  // The handle of a child that does not exist can be passed on as it is; the reader answers with
  // the default, so callers need no check of their own.
  EXPECT_TRUE(BL_XmlGetTextInt(TiXmlHandle(document.RootElement()).FirstChildElement("b"), 4, &value));
  EXPECT_EQ(value, 4);
  EXPECT_TRUE(BL_XmlGetAttributeInt(TiXmlHandle(document.RootElement()), "m", 6, &value));
  EXPECT_EQ(value, 6);
}

TEST(BlXml, EntitiesDecodedAndFormattedTexts) {
  // Decoding makes a single pass, so an escaped ampersand followed by lt; stays a literal entity
  // and does not become a bracket. Character numbers that fit one byte are decoded, 233 to the
  // byte E9. Number 8364 does not fit and stays as written, and so does 0, which would end a C
  // string.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"a &amp; b", "a & b"},          {"&lt;x&gt;", "<x>"},          {"&quot;&apos;", "\"'"},
               {"&#65;&#x42;&#X43;", "ABC"},   {"&#233;", "\xe9"},           {"&amp;lt;", "&lt;"},
               {"&nbsp; &#8364; &#;", "&nbsp; &#8364; &#;"}, {"tail &amp", "tail &amp"}, {"&#0;", "&#0;"}};
  for (const auto& c : cases) EXPECT_EQ(BL_XmlDecodeEntities(c.in), c.out) << c.in;

  TiXmlDocument document;
  TiXmlElement* root = BL_XmlAddElement(&document, "r");
  ASSERT_NE(BL_XmlAddTextF(root, "n", "%d of %s", 3, "5 <devices>"), nullptr);
  // Longer than the formatter's limit: 20000 characters go in and the first 10239 are kept,
  // without an error.
  const std::string longText(20000, 'x');
  ASSERT_NE(BL_XmlAddTextF(root, "long", "%s", longText.c_str()), nullptr);
  EXPECT_EQ(BL_XmlGetText(TiXmlHandle(root).FirstChildElement("n"), ""), "3 of 5 <devices>");
  EXPECT_EQ(BL_XmlGetText(TiXmlHandle(root).FirstChildElement("long"), "").size(), 10239u);
  // The element holds the plain text, and the brackets are escaped only on printing. Escaping them
  // before adding the text would escape them twice.
  EXPECT_EQ(BL_XmlPrint(document), "<r><n>3 of 5 &lt;devices&gt;</n><long>" + std::string(10239, 'x') + "</long></r>\n");
}

// A bad number is an error naming its element, never 0.
TEST(BlXml, ABadNumberNamesItsElement) {
  struct Case {
    const char* document;
    const char* named;
  };
  // Corners and devices are numbered from 1 in the message. A number may be well formed and still
  // be refused: the air flow -3 is negative and the coordinate 1e12 too large. An attribute that
  // is present but empty is an error, while an absent one reads as 0.
  const Case cases[] = {
      {"<K><Room><Corner x=\"1e3\" y=\"abc\"/></Room></K>", "Room/Corner 1 attribute y: \"abc\""},
      {"<K><Room><Corner/><Corner z=\"1,5\"/></Room></K>", "Room/Corner 2 attribute z"},
      {"<K><Devices><Device><AirFlow>12 l/s</AirFlow></Device></Devices></K>", "Device 1/AirFlow: \"12 l/s\""},
      {"<K><Devices><Device/><Device><AirFlow>-3</AirFlow></Device></Devices></K>", "Device 2/AirFlow"},
      {"<K><Devices><Device><AirFlow>nan</AirFlow></Device></Devices></K>", "Device 1/AirFlow"},
      {"<K><Devices><Device><AirFlow>1e400</AirFlow></Device></Devices></K>", "Device 1/AirFlow"},
      {"<K><Devices><Device><Position x=\"1e12\"/></Device></Devices></K>", "Device 1/Position attribute x"},
      {"<K><Devices><Device><Normal y=\"\"/></Device></Devices></K>", "Device 1/Normal attribute y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    BL_KandoriInput input;
    std::string error;
    EXPECT_EQ(BL_ReadKandoriInput(c.document, &input, &error), 1);
    // Only a part of the message is required, so its other wording may change as long as the
    // element is named.
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(BlXml, MalformedTruncatedDeepAndHugeDocumentsAreRefused) {
  std::string deep;
  for (int i = 0; i < 40; i++)
    deep += "<a>";
  // TinyXML descends one call deeper for each nested element, so depth like this has to be refused
  // before parsing or the stack could run out. The quoted bracket in each tag must not be taken
  // for the tag's end.
  std::string deepEmpty = "<K>";
  for (int i = 0; i < 100000; i++)
    deepEmpty += "<a x='>'>";
  // The two tags add seven characters to the maximum, so the document is just over the limit
  // although its content is only blanks.
  std::string huge = "<K>" + std::string(kBLXmlMaxSize, ' ') + "</K>";
  // The first 200 characters end inside the opening PartID tag of the first device, with its outer
  // elements still open.
  const std::string truncated = std::string(kTwoDevices).substr(0, 200);
  for (const std::string& text : {std::string(""), std::string("not xml"), std::string("<K><Room></K>"), truncated,
                                  deep, deepEmpty, huge}) {
    BL_KandoriInput input;
    std::string error;
    EXPECT_EQ(BL_ReadKandoriInput(text.c_str(), &input, &error), -1) << text.substr(0, 60);
  }
  // With no document the reader must return before it touches the two null outputs.
  EXPECT_EQ(BL_ReadKandoriInput(nullptr, nullptr, nullptr), -1);
  // Nesting counts elements only: empty elements, comments and quoted '>' do not.
  std::string flat = "<K>";
  // A hundred repetitions are far more than the 40 levels refused above, so counting any of these
  // pieces as a level that stays open would fail the document.
  for (int i = 0; i < 100; i++)
    flat += "<a v='>'/><!-- <b> --><![CDATA[<c>]]>";
  flat += "</K>";
  EXPECT_TRUE(BL_XmlWithinLimits(flat.c_str(), flat.size()));
  EXPECT_FALSE(BL_XmlWithinLimits(deep.c_str(), deep.size()));
}

TEST(BlXml, AnswerOutputAndErrorDocuments) {
  // Empty error and warning texts leave their elements out altogether, while the session number is
  // written even when it is -1.
  EXPECT_EQ(BL_KandoriAnswer(7, "", ""), "<ZeforaKdData><SessionID>7</SessionID></ZeforaKdData>\n");
  EXPECT_EQ(BL_KandoriAnswer(-1, "a<b", "x&yXXz"),
            "<ZeforaKdData><SessionID>-1</SessionID><Error>a&lt;b</Error><Warning>x&amp;yXXz</Warning>"
            "</ZeforaKdData>\n");
  // The air flow is handed over as finished text and written unchanged, so the caller decides on
  // its decimals.
  EXPECT_EQ(BL_KandoriOutput({{"1A", "P1", "TSD-300", "33.000"}}),
            "<ZeforaKdData><Devices><Device><AcadHandle>1A</AcadHandle><PartID>P1</PartID>"
            "<ProductID>TSD-300</ProductID><AirFlow>33.000</AirFlow></Device></Devices></ZeforaKdData>\n");
  // Without devices the Devices element is still written, so the answer keeps its structure.
  EXPECT_EQ(BL_KandoriOutput({}), "<ZeforaKdData><Devices /></ZeforaKdData>\n");
  EXPECT_STREQ(kBLKandoriErrorDocument,
               "<?xml version=\"1.0\"?><ZeforaKdData><Error>Error in XML parameters</Error></ZeforaKdData>");
}

// The documents are well-formed for an independent reader.
TEST(BlXml, DocumentsAreWellFormedForXmllint) {
  // A missing tool skips the test instead of failing it, since it says nothing about the
  // documents.
  if (system("xmllint --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint is not installed (scripts/setup installs libxml2-utils)";
  zeftest::TempDir dir("xml");
  // The texts hold characters that must be escaped in XML; one left as it is would make xmllint
  // fail.
  const std::string documents[] = {BL_KandoriAnswer(3, "Room: 1.00m x 2.00m x 3.00mXX<>&\"'", "0 of 1 devices created"),
                                   BL_KandoriOutput({{"1A", "P&1", "TSD-<300>", "33.000"}}), kBLKandoriErrorDocument};
  for (const std::string& document : documents) {
    const std::string path = dir.file("doc.xml");
    zeftest::WriteWholeFile(path, document);
    EXPECT_EQ(system(("xmllint --noout '" + path + "'").c_str()), 0) << document;
  }
}

TEST(BlXml, PlugInFiles) {
  zeftest::TempDir dir("plugin");
  std::string path;
  // The first argument is a folder together with the beginning of the file name, so the name is
  // appended without a separator.
  ASSERT_TRUE(BL_PlugInFile((dir.path() + "/kd_").c_str(), "init_in", &path));
  EXPECT_EQ(path, dir.path() + "/kd_init_in");
  // The folder part must exist and must not climb with two dots; an empty or null prefix is
  // refused as well.
  EXPECT_FALSE(BL_PlugInFile((dir.path() + "/../kd_").c_str(), "init_in", &path));
  EXPECT_FALSE(BL_PlugInFile((dir.path() + "/missing/kd_").c_str(), "init_in", &path));
  EXPECT_FALSE(BL_PlugInFile("", "init_in", &path));
  EXPECT_FALSE(BL_PlugInFile(nullptr, "init_in", &path));

  const std::string file = dir.file("kd_init_in");
  std::string text;
  // -2 is kept for a file that is not there, so a caller can tell it from one that exists but
  // gives no text, which returns -1.
  EXPECT_EQ(BL_ReadPlugInFile(file, &text), -2);
  zeftest::WriteWholeFile(file, "");
  EXPECT_EQ(BL_ReadPlugInFile(file, &text), -1);
  zeftest::WriteWholeFile(file, "<a>\r\n<b/>\r\n</a>\r\n");
  EXPECT_EQ(BL_ReadPlugInFile(file, &text), 0);
  // Line ends are single line feeds in memory and carriage return with line feed in the files;
  // reading and writing convert in opposite directions.
  EXPECT_EQ(text, "<a>\n<b/>\n</a>\n");
  // ReadWholeFile gives an empty text for a missing file. Since reading removes the file, a second
  // read would not find the same request again.
  EXPECT_EQ(zeftest::ReadWholeFile(file), "");  // read, then deleted

  // A folder of that name is neither read nor removed.
  zeftest::TempDir folder("init_in", dir.path());
  EXPECT_EQ(BL_ReadPlugInFile(folder.path(), &text), -1);

  const std::string out = dir.file("kd_init_out");
  ASSERT_EQ(BL_WritePlugInFile(out, "<a>\n</a>\n"), 0);
  EXPECT_EQ(zeftest::ReadWholeFile(out), "<a>\r\n</a>\r\n");
}

}  // namespace
