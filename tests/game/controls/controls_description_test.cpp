// How the options pages describe bindings, and the controls page's
// markers and capture links.

#include <string>

#include "game/controls/control_markers.h"
#include "game/controls/description.h"
#include "tests/game/controls/controls_fixture.h"

namespace {

using namespace controls;
using namespace controls_test;

// strings_ holds German texts for a few words and values_ collects what the functions write; Out
// reads one value back, giving (unset) when it was never written.
class DescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        strings_.object->SetString("keyboard", "Tastatur");
        strings_.object->SetString("axis", "Achse");
        strings_.object->SetString("left", "links");
        strings_.object->SetString("button", "Knopf");
        strings_.object->SetString("middlemousebutton", "Mittlere Maustaste");
        strings_.object->SetString("leftarrow", "Pfeil links");
    }

    std::string Out(const std::string& key) { return values_->GetString(key.c_str(), "(unset)"); }

    Held<IVeObjHash> strings_{Make<IVeObjHash>(kClassObjHash, kIidObjHash)};
    Held<IVeObjHash> values_{Make<IVeObjHash>(kClassObjHash, kIidObjHash)};
};

TEST_F(DescriptionTest, EachBindingKindIsDescribed) {
    Held<IVeProperty> sheet(SheetFrom(
        "[Player1Roll]\ntype=keyboard\nupkey=leftarrow\ndownkey=D\n"
        "[Player1Pitch]\ntype=mouse\naxis=1\n"
        "[Player1Slide]\ntype=joystick\naxis=3\n"
        "[Player1Throttle]\ntype=joystick\nupbutton=4\n"
        "[Player1Fire]\ntype=mouse\nbutton=3\n"
        "[Player1CamAbove]\ntype=joystick\nbutton=-2\n"
        "[Player1Camera]\ntype=joystick\nbutton=11\n"));
    struct Case {
        const char* section;
        int direction;
        const char* type;
        const char* value;
        const char* quoted;
    };
    // Words with no entry in strings_, such as mouse, joystick, right and up, come out
    // untranslated; key names like leftarrow are looked up too, D stays as it is, and the hat
    // binding -2 reads POV right.
    const Case cases[] = {
        {"Player1Roll", 1, "Tastatur ", "Pfeil links", "'Pfeil links'"},
        {"Player1Roll", 0, "Tastatur ", "D", "'D'"},
        {"Player1Pitch", 1, "mouse ", "Achse 1", "'Achse 1 links'"},
        {"Player1Pitch", 0, "mouse ", "Achse 1", "'Achse 1 right'"},
        {"Player1Slide", 1, "joystick ", "Achse 3", "'joystick axis 3 up'"},
        {"Player1Throttle", 1, "joystick ", "Knopf 4", "'joystick Knopf 4'"},
        {"Player1Fire", 1, "mouse ", "Mittlere Maustaste", "'Mittlere Maustaste'"},
        {"Player1CamAbove", 1, "joystick ", "POV right", "'POV right'"},
        {"Player1Camera", 1, "joystick ", "Knopf 11", "'joystick Knopf 11'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.direction));
        // Writes four values under the prefix x: xtype, xvalue, controlx with the quoted text, and
        // x itself as type followed by value; each case overwrites the previous case's keys.
        DescribeBinding(*sheet, c.section, c.direction, "x", *strings_, *values_);
        EXPECT_EQ(Out("xtype"), c.type);
        EXPECT_EQ(Out("xvalue"), c.value);
        EXPECT_EQ(Out("controlx"), c.quoted);
        EXPECT_EQ(Out("x"), std::string(c.type) + c.value);
    }
    values_->RemoveAll();
    // A section absent from the sheet writes nothing at all, so the cleared hash stays empty.
    DescribeBinding(*sheet, "Player1CamLeft", 1, "x", *strings_, *values_);
    EXPECT_EQ(values_->GetCount(), 0);
}

TEST_F(DescriptionTest, TheMarkersShowPlayerOnesBindingsAndLinkToTheirCapture) {
    Held<IVeProperty> sheet(SheetFrom(
        "[Player1Roll]\ntype=keyboard\nupkey=leftarrow\ndownkey=D\n"
        "[Player1Fire]\ntype=keyboard\nkey=spacebar\n"));
    // Roll's upkey and downkey fill left and right and Fire fills fire1; fire2 has no binding in
    // this sheet and stays unset.
    FillControlMarkers(*sheet, *strings_, *values_);
    EXPECT_EQ(Out("left"), "Tastatur Pfeil links");
    EXPECT_EQ(Out("right"), "Tastatur D");
    EXPECT_EQ(Out("fire1"), "Tastatur spacebar");
    EXPECT_EQ(Out("controlfire1"), "'spacebar'");
    EXPECT_EQ(Out("fire2"), "(unset)");
    std::vector<std::string> links;
    // Each link is control:section:direction:mode, the form ParseCaptureRequest reads; pair
    // markers come once per direction with mode 0, button markers with direction 1 and mode 1.
    for (const ControlMarker& marker : kControlMarkers) links.push_back(CaptureLink(marker));
    EXPECT_EQ(links, (std::vector<std::string>{
                         "control:Player1Roll:1:0", "control:Player1Roll:0:0", "control:Player1Pitch:1:0",
                         "control:Player1Pitch:0:0", "control:Player1Throttle:1:0", "control:Player1Throttle:0:0",
                         "control:Player1Fire:1:1", "control:Player1Secondary:1:1", "control:Player1Special:1:1",
                         "control:Player1CamAbove:1:1", "control:Player1CamLeft:1:1", "control:Player1CamRight:1:1",
                         "control:Player1CamBehind:1:1"}));
}

}  // namespace
