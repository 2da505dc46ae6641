// The exchange with the CAD product over a room: the room and its devices read from the CAD
// product's document, the answers, the devices written back, the plug-in files, and a room sent
// back and forth.
#include "bl_test_support.h"

#include "Bl/KandoriKey.h"
#include "Bl/internal/BLKandoriDoc.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <zeftest/files.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// An input document: the two corners and the device elements given.
std::string Document(const char* corner0, const char* corner1, const std::string& devices) {
  // The arguments go into the markup unescaped, so a caller passes text that is already valid XML.
  // The corners are whole attribute lists such as x="0" y="0" z="0", which lets a test replace a
  // single coordinate.
  return std::string("<KandoriData><Room><Corner ") + corner0 + "/><Corner " + corner1 + "/></Room><Devices>" +
         devices + "</Devices></KandoriData>";
}

// The defaults describe a ceiling outlet in the room spanned by kCorner0 and kCorner1: z 2700 is
// the room's height, the direction points straight down and the normal points along negative x.
// Tests override the trailing arguments when the place or the angle matters.
std::string Device(const char* cls, const char* code, double airflow, const char* handle, const char* part,
                   const char* position = "x=\"1000\" y=\"1000\" z=\"2700\"",
                   const char* direction = "x=\"0\" y=\"0\" z=\"-1\"", const char* normal = "x=\"-1\" y=\"0\" z=\"0\"") {
  char flow[32];
  // With %g a whole airflow prints without decimals, 50 as "50".
  // ABadNumberIsNamedAndNothingChanges searches for exactly that text, so another format would
  // break it.
  snprintf(flow, sizeof(flow), "%g", airflow);
  return std::string("<Device><ProductID>") + code + "</ProductID><AirFlow>" + flow + "</AirFlow><AcadHandle>" +
         handle + "</AcadHandle><PartID>" + part + "</PartID><PartClassID>" + cls + "</PartClassID><Position " +
         position + "/><Direction " + direction + "/><Normal " + normal + "/></Device>";
}

const char kCorner0[] = "x=\"0\" y=\"0\" z=\"0\"";
// Document coordinates are in millimetres while the room keeps metres, so these corners give a
// room of 5 x 4 x 2.7.
const char kCorner1[] = "x=\"5000\" y=\"4000\" z=\"2700\"";

// A new fixture, and with it a new instance, is made for each test, so device counts start from an
// empty room and nothing read in one test reaches the next.
class BlKandori : public ::testing::Test {
protected:
  bltest::Instance bl_;
  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }

  // FromKandori_XML with its answer text.
  int Read(const std::string& xml, std::string* answer = nullptr, int session = 5) {
    // The answer is allocated behind the interface and has to go back through FreeKandori_XML. It
    // is therefore copied into the caller's string first. Starting from null keeps the release
    // valid even if the call sets nothing, since FreeKandori_XML accepts null.
    char* text = nullptr;
    const int result = bl_->FromKandori_XML(xml.c_str(), session, &text);
    if (answer)
      *answer = text ? text : "";
    bl_->FreeKandori_XML(text);
    return result;
  }
  std::string Output() {
    char* text = nullptr;
    // An ASSERT_ macro returns from the function without a value, which does not compile in one
    // that returns a string, so a failure is recorded here and the null check below covers the
    // missing text.
    EXPECT_EQ(bl_->ToKandori_XML(&text), 0);
    const std::string out = text ? text : "";
    bl_->FreeKandori_XML(text);
    return out;
  }
};

TEST_F(BlKandori, TheRoomComesFromTheCornersEitherWayRound) {
  const std::string devices = Device("83", "TSD-300", 40, "1A", "P1");
  // make_pair turns the arrays into pointers, so both pairs have the same type and can share one
  // list. The second pass gives the far corner first and must still yield positive dimensions.
  for (const auto& corners : {std::make_pair(kCorner0, kCorner1), std::make_pair(kCorner1, kCorner0)}) {
    std::string answer;
    EXPECT_EQ(Read(Document(corners.first, corners.second, devices), &answer), 0) << answer;
    EXPECT_DOUBLE_EQ(room()->DimensionX(), 5);
    EXPECT_DOUBLE_EQ(room()->DimensionY(), 4);
    EXPECT_DOUBLE_EQ(room()->DimensionZ(), 2.7);
    // The 5 is Read's default session number, echoed in the answer. With no errors or warnings the
    // answer holds nothing else.
    EXPECT_EQ(answer, "<ZeforaKdData><SessionID>5</SessionID></ZeforaKdData>\n");
  }
  // Read twice, the document doubles the devices.
  EXPECT_EQ(room()->SupDevices.size(), 2);
}

TEST_F(BlKandori, AHeightOutOfItsLimitsIsAnErrorAndKeepsTheHeight) {
  const double height = room()->DimensionZ();
  std::string answer;
  // The height of 90000 becomes 90 m and is refused, while the length and width of the same
  // document are still taken. A result of 1 therefore does not mean that the room is unchanged.
  EXPECT_EQ(Read(Document(kCorner0, "x=\"5000\" y=\"4000\" z=\"90000\"", Device("83", "TSD-300", 40, "1A", "P1")),
                 &answer),
            1);
  // The comparison is exact because the old value must be left untouched, not recalculated.
  EXPECT_EQ(room()->DimensionZ(), height);
  EXPECT_DOUBLE_EQ(room()->DimensionX(), 5);
  EXPECT_NE(answer.find("<Error>Room: 5.00m x 4.00m x 90.00mXXXXThere are values outside"), std::string::npos)
      << answer;
  EXPECT_NE(answer.find(" 90.00mXX</Error>"), std::string::npos) << answer;
}

TEST_F(BlKandori, AnUnknownOnlyDeviceIsRemovedAndTheAirflowKept) {
  // 77 is a marker: had the rejected device's airflow of 40 been taken over, or the total reset,
  // the last check would see another number.
  room()->AirflowEntered = 77;
  std::string answer;
  // The result is 1 because no device at all was created. In SupplyAndExhaustDevices some succeed,
  // so the result is 0 and the failures appear as warnings.
  EXPECT_EQ(Read(Document(kCorner0, kCorner1, Device("83", "NOSUCH-1", 40, "1A", "P1")), &answer), 1);
  EXPECT_EQ(answer,
            "<ZeforaKdData><SessionID>5</SessionID><Error>The device type has been removed from the database.</Error>"
            "<Warning>0 of 1 devices created</Warning></ZeforaKdData>\n");
  EXPECT_EQ(room()->SupDevices.size(), 0);
  EXPECT_EQ(room()->AirflowEntered, 77);
}

TEST_F(BlKandori, SupplyAndExhaustDevices) {
  // Class 83 makes supply devices and class 72 exhaust devices. Two supply and one exhaust device
  // succeed; the unknown exhaust product and the device of class 99 fail, which gives 3 of 5.
  const std::string devices = Device("83", "TSD-300", 50, "1A", "P1") + Device("83", "TSD-300", 50, "1B", "P2") +
                              Device("72", "TEV-100", 100, "1C", "P3") + Device("72", "NOSUCH-2", 10, "1D", "P4") +
                              Device("99", "TSD-300", 10, "1E", "P5");
  std::string answer;
  EXPECT_EQ(Read(Document(kCorner0, kCorner1, devices), &answer), 0) << answer;
  // XX separates two messages within one element, and the apostrophe arrives escaped. The device
  // of class 99 counts towards the 5 but gets no message of its own.
  EXPECT_NE(answer.find("<Warning>Can&apos;t add exhaust device NOSUCH-2XX3 of 5 devices created</Warning>"),
            std::string::npos)
      << answer;
  EXPECT_EQ(room()->SupDevices.size(), 2);
  // The room's supply airflow is the sum over the supply devices, 50 + 50. The exhaust's 100 is
  // kept apart in ExhaustAirflow.
  EXPECT_EQ(room()->AirflowEntered, 100);
  ASSERT_NE(room()->ExhDevice, nullptr);
  EXPECT_EQ(room()->ExhDevice->Keys.size(), 1u);
  EXPECT_EQ(room()->ExhaustCount, 1);
  EXPECT_EQ(room()->IncludeExhaust, 1);
  EXPECT_EQ(room()->ExhaustAirflow, 100);
  const DB_SupDevice* first = room()->SupDevices.GetAt(0);
  KANDORI_KEY key;
  // The device stores the CAD identity as raw bytes in Key. Copying them into a KANDORI_KEY relies
  // on Key holding at least sizeof(key) bytes in that same layout.
  memcpy(static_cast<void*>(&key), &first->Key, sizeof(key));
  EXPECT_STREQ(key.AcadHandle, "1A");
  EXPECT_STREQ(key.PartID, "P1");
}

// A document with more exhaust devices than a room may have: the first 50 are taken, the rest
// are left out and said so, and the project can still be saved.
TEST_F(BlKandori, ExhaustDevicesBeyondTheLimitAreLeftOut) {
  std::string devices = Device("83", "TSD-300", 50, "1A", "P1");
  // With the supply device this makes 71 devices, of which 1 + 50 are created. The exhaust airflow
  // counts just the accepted ones: 50 x 10 = 500, not 700.
  for (int i = 0; i < 70; i++) {
    const std::string handle = "E" + std::to_string(i);
    devices += Device("72", "TEV-125", 10, handle.c_str(), handle.c_str());
  }
  std::string answer;
  EXPECT_EQ(Read(Document(kCorner0, kCorner1, devices), &answer), 0) << answer;
  ASSERT_NE(room()->ExhDevice, nullptr);
  EXPECT_EQ(room()->ExhDevice->Keys.size(), 50u);
  EXPECT_EQ(room()->ExhaustCount, 50);
  EXPECT_EQ(room()->ExhaustAirflow, 500);
  EXPECT_NE(answer.find("at most 50 exhaust devices"), std::string::npos) << answer;
  EXPECT_NE(answer.find("51 of 71 devices created"), std::string::npos) << answer;
  // Once: a second document adds none.
  EXPECT_EQ(Read(Document(kCorner0, kCorner1, Device("72", "TEV-125", 10, "F1", "F1")), &answer), 1);
  EXPECT_EQ(room()->ExhaustCount, 50);
  const zeftest::TempDir dir("kandori");
  EXPECT_EQ(bl_->SaveProject(dir.file("many.zwp").c_str()), 0);
}

// A device placed outside the room is moved inside, and the answer says so.
TEST_F(BlKandori, ADeviceOutsideTheRoomIsReported) {
  const std::string devices = Device("83", "TSD-300", 40, "1A", "P1") +
                              Device("83", "TSD-300", 40, "1B", "P2", "x=\"9000\" y=\"1000\" z=\"2700\"");
  std::string answer;
  EXPECT_EQ(Read(Document(kCorner0, kCorner1, devices), &answer), 0) << answer;
  ASSERT_EQ(room()->SupDevices.size(), 2);
  // The message gives the x position in the document's millimetres, so "at 1000" would name the
  // first device and "at 9000" the second.
  EXPECT_EQ(answer.find("Device TSD-300 at 1000"), std::string::npos) << "the first is inside: " << answer;
  EXPECT_NE(answer.find("Device TSD-300 at 9000"), std::string::npos) << answer;
  EXPECT_NE(answer.find("outside the room"), std::string::npos) << answer;
  // The limit is the room's length in metres; unmoved, the device would stand at 9.
  EXPECT_LE(room()->SupDevices.GetAt(1)->PositionX(), 5.0);
}

TEST_F(BlKandori, ABadNumberIsNamedAndNothingChanges) {
  const double length = room()->DimensionX();
  std::string answer;
  std::string devices = Device("83", "TSD-300", 50, "1A", "P1");
  // The last character of the replacement is the letter O, so the number starts validly and fails
  // at its end. The 11 is the length of "<AirFlow>50", and another airflow in the device above
  // would need it adapted.
  devices.replace(devices.find("<AirFlow>50"), 11, "<AirFlow>5O");
  // The corner is valid and would make the room 9 m long, so the unchanged length shows that a bad
  // number in a device also holds back the room's dimensions.
  EXPECT_EQ(Read(Document(kCorner0, "x=\"9000\" y=\"4000\" z=\"2700\"", devices), &answer), 1);
  EXPECT_NE(answer.find("Bad number in Device 1/AirFlow: &quot;5O&quot;"), std::string::npos) << answer;
  EXPECT_EQ(room()->DimensionX(), length);
  EXPECT_EQ(room()->SupDevices.size(), 0);
}

TEST_F(BlKandori, AnglesFollowTheDirectionOrTheNormal) {
  const std::string devices =
      Device("83", "TSD-300", 10, "1A", "P1", "x=\"1000\" y=\"1000\" z=\"2700\"", "x=\"0\" y=\"1\" z=\"0\"") +
      Device("83", "TSD-300", 10, "1B", "P2", "x=\"2000\" y=\"1000\" z=\"2700\"", "x=\"0\" y=\"0\" z=\"-1\"",
             "x=\"-1\" y=\"0\" z=\"0\"");
  ASSERT_EQ(Read(Document(kCorner0, kCorner1, devices)), 0);
  ASSERT_EQ(room()->SupDevices.size(), 2);
  EXPECT_EQ(room()->SupDevices.GetAt(0)->PlanAngle, 270);
  EXPECT_EQ(room()->SupDevices.GetAt(1)->PlanAngle, 0);
}

TEST_F(BlKandori, TheOutputSharesTheRoomAirflow) {
  std::string devices;
  for (const char* handle : {"1A", "1B", "1C"})
    devices += Device("83", "TSD-300", 10, handle, handle);
  ASSERT_EQ(Read(Document(kCorner0, kCorner1, devices)), 0);
  room()->AirflowEntered = 100;
  const std::string out = Output();
  // The room's 100 is split over three devices into whole shares of 33, printed with three
  // decimals. The 10 read for each device is not what goes back.
  EXPECT_NE(out.find("<Device><AcadHandle>1B</AcadHandle><PartID>1B</PartID><ProductID>TSD-300</ProductID>"
                     "<AirFlow>33.000</AirFlow></Device>"),
            std::string::npos)
      << out;
}

TEST_F(BlKandori, WithoutKeyedSupplyDevicesOnlyTheExhaustKeys) {
  // This supply device is added through the interface and so carries no CAD handle or part id. It
  // must be missing from the output.
  ASSERT_EQ(bl_->AddDevice(210, "TSD-300"), 0);
  ASSERT_EQ(Read(Document(kCorner0, kCorner1, Device("72", "TEV-100", 30, "2A", "E1"))), 0);
  EXPECT_EQ(Output(),
            "<ZeforaKdData><Devices><Device><AcadHandle>2A</AcadHandle><PartID>E1</PartID><ProductID>TEV-100"
            "</ProductID><AirFlow>30.000</AirFlow></Device></Devices></ZeforaKdData>\n");
}

// The devices the CAD product gets back, sent again to a fresh instance with their places, come
// back the same.
TEST_F(BlKandori, ARoomSentBackAndForthIsTheSame) {
  const std::string devices = Device("83", "TSD-300", 20, "1A", "P1") + Device("83", "TSD-400", 20, "1B", "P2") +
                              Device("72", "TEV-125", 15, "1C", "P3") + Device("72", "TEV-125", 15, "1D", "P4");
  ASSERT_EQ(Read(Document(kCorner0, kCorner1, devices)), 0);
  const std::string first = Output();
  bltest::Instance fresh;
  char* answer = nullptr;
  // The session number differs from the first read, which does not disturb the comparison because
  // the devices' output carries no session.
  ASSERT_EQ(fresh->FromKandori_XML(Document(kCorner0, kCorner1, devices).c_str(), 1, &answer), 0);
  fresh->FreeKandori_XML(answer);
  char* again = nullptr;
  ASSERT_EQ(fresh->ToKandori_XML(&again), 0);
  EXPECT_EQ(std::string(again), first);
  fresh->FreeKandori_XML(again);
  for (const char* expected : {"<AcadHandle>1A</AcadHandle><PartID>P1</PartID><ProductID>TSD-300</ProductID>",
                               "<AcadHandle>1D</AcadHandle><PartID>P4</PartID><ProductID>TEV-125</ProductID>"})
    EXPECT_NE(first.find(expected), std::string::npos) << first;
  const DB_Room* a = room();
  const DB_Room* b = fresh->Project->GetCurrentRoom();
  // Devices are compared by index below, so the counts must agree first, and the order of the
  // devices is checked along with their places.
  ASSERT_EQ(a->SupDevices.size(), b->SupDevices.size());
  for (int i = 0; i < a->SupDevices.size(); i++) {
    const POINT3D pa = a->SupDevices.GetAt(i)->Cs.GetOrigin(), pb = b->SupDevices.GetAt(i)->Cs.GetOrigin();
    EXPECT_TRUE(pa.IsSame(pb));
    EXPECT_EQ(a->SupDevices.GetAt(i)->PlanAngle, b->SupDevices.GetAt(i)->PlanAngle);
  }
}

TEST_F(BlKandori, PlugInFiles) {
  // The base is a prefix, not a folder: "init_in", "init_out" and "close_out" are appended to it
  // directly, giving names such as kd_init_in.
  const std::string base = bl_.dir().path() + "/kd_";
  // No input: the fixed error document.
  EXPECT_EQ(bl_->KandoriPlugIn_Init(base.c_str()), -2);
  EXPECT_EQ(zeftest::ReadWholeFile(base + "init_out"), kBLKandoriErrorDocument);
  zeftest::WriteWholeFile(base + "init_in", "");
  EXPECT_EQ(bl_->KandoriPlugIn_Init(base.c_str()), -1);
  zeftest::WriteWholeFile(base + "init_in", "<broken");
  EXPECT_EQ(bl_->KandoriPlugIn_Init(base.c_str()), -1);
  EXPECT_EQ(zeftest::ReadWholeFile(base + "init_out"), kBLKandoriErrorDocument);
  // A document: read, deleted, answered with Windows line ends.
  zeftest::WriteWholeFile(base + "init_in", Document(kCorner0, kCorner1, Device("83", "TSD-300", 40, "1A", "P1")));
  EXPECT_EQ(bl_->KandoriPlugIn_Init(base.c_str()), 0);
  EXPECT_EQ(zeftest::ReadWholeFile(base + "init_in"), "");
  EXPECT_EQ(zeftest::ReadWholeFile(base + "init_out"), "<ZeforaKdData><SessionID>0</SessionID></ZeforaKdData>\r\n");
  // Every device update in plug-in mode answers with the devices.
  bl_->PlugInMode = 1;
  // UpdateDevice gets no path, so it takes the prefix from here and writes the close_out file.
  snprintf(bl_->PlugInPath, sizeof(bl_->PlugInPath), "%s", base.c_str());
  ASSERT_EQ(bl_->UpdateDevice("TSD-400", false), 0);
  const std::string close = zeftest::ReadWholeFile(base + "close_out");
  EXPECT_NE(close.find("<ProductID>TSD-400</ProductID>"), std::string::npos) << close;
  EXPECT_NE(close.find("</ZeforaKdData>\r\n"), std::string::npos);
  // The result is -1 and not the -2 of a missing input, so a prefix that climbs out through ".."
  // is refused before the file is looked for.
  EXPECT_EQ(bl_->KandoriPlugIn_Init((bl_.dir().path() + "/../kd_").c_str()), -1);
}

TEST_F(BlKandori, ArgumentsAndADocumentThatDoesNotParse) {
  // The pointer starts as a non-null dummy so that the null check proves the failed call cleared
  // it. It must not be read or freed.
  char* answer = reinterpret_cast<char*>(1);
  EXPECT_EQ(bl_->FromKandori_XML("<a><b></a>", 1, &answer), -1);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(bl_->FromKandori_XML(nullptr, 1, &answer), -1);
  EXPECT_EQ(bl_->FromKandori_XML("", 1, &answer), -1);
  // This document is well formed, so the -1 can come just from the missing place for the answer.
  EXPECT_EQ(bl_->FromKandori_XML("<a/>", 1, nullptr), -1);
  EXPECT_EQ(bl_->ToKandori_XML(nullptr), -1);
  EXPECT_EQ(bl_->FreeKandori_XML(nullptr), 0);
}

}  // namespace
