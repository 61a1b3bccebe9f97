// ground.ini: every key and default, the stage model lists, the vehicle
// armaments with their defaults and limits, and the bad forms: a missing
// or empty file, junk numbers, no model, broken stage models, refused
// sound names; the error-log texts and the log line of a load.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/class_table.h"
#include "framework/ive_property.h"
#include "game/ground/ground_model.h"
#include "game/ground/tw_ground_object_class.h"
#include "game/landscape/map_settings.h"
#include "game/registration/class_registration.h"
#include "tests/fixtures/log_capture.h"
#include "tests/game/ground/ground_scene.h"

namespace {

using fixtures::GroundScene;

// Pairs the archetype data that ReadGroundSettings fills with the list of model file names it
// collects, so a case can check both from one read.
struct ReadGround {
    game::GroundArchetypeData data;
    std::vector<std::string> models;
};

// The scene makes the temp folder the working folder, so the relative name "ground.ini" written
// here is the file LoadPropertyFile opens. The reader is called even when the sheet comes back
// null, and the sheet is released only when one was made.
ReadGround ReadGroundText(GroundScene& scene, const std::string& text) {
    scene.folder.Write("ground.ini", text);
    IVeProperty* sheet = game::LoadPropertyFile("ground.ini");
    ReadGround read;
    game::ReadGroundSettings(sheet, &read.data, &read.models);
    if (sheet) sheet->Release();
    return read;
}

// Same round trip as ReadGroundText, but through the vehicle reader, so armament and gun sound
// keys can be checked on their own.
game::VehicleArchetypeData ReadVehicleText(GroundScene& scene, const std::string& text) {
    scene.folder.Write("ground.ini", text);
    IVeProperty* sheet = game::LoadPropertyFile("ground.ini");
    game::VehicleArchetypeData read;
    game::ReadVehicleSettings(sheet, &read);
    if (sheet) sheet->Release();
    return read;
}

TEST(GroundSettings, ModelsEnduranceSoftnessAndLighting) {
    struct Case {
        const char* text;
        std::vector<std::string> models;
        float endurance;
        bool soft;
    };
    // An intact model plus damagedff1 to damagedff20; the expected list keeps only a.dff and
    // d1.dff to d5.dff, so at most five damage models are taken.
    std::string twenty = "[appearance]\ndff=a.dff\n";
    for (int i = 1; i <= 20; ++i) twenty += "damagedff" + std::to_string(i) + "=d" + std::to_string(i) + ".dff\n";
    // Readings from the table: deaddff without dff gives no models at all; with deaddff present
    // the damagedff1 entry is left out of the list; a gap (damagedff1 and damagedff3) is skipped
    // over and both kept. Junk, nan and inf endurance keep the default 30, while 1e30, 0 and -4
    // are taken as written.
    const Case cases[] = {
        {"", {}, 30, false},
        {"[appearance]\n", {}, 30, false},
        {"[appearance]\ndeaddff=b.dff\n", {}, 30, false},  // no intact model
        {"[appearance]\ndff=a.dff\n", {"a.dff"}, 30, false},
        {"[appearance]\ndff=a.dff\ndeaddff=b.dff\ndamagedff1=c.dff\n[physics]\nendurance=12\nsoft=1\n", {"a.dff", "b.dff"}, 12, true},
        {"[appearance]\ndff=a.dff\ndamagedff1=c.dff\ndamagedff3=e.dff\n", {"a.dff", "c.dff", "e.dff"}, 30, false},
        {twenty.c_str(), {"a.dff", "d1.dff", "d2.dff", "d3.dff", "d4.dff", "d5.dff"}, 30, false},
        {"[physics]\nendurance=junk\n", {}, 30, false},
        {"[physics]\nendurance=nan\n", {}, 30, false},
        {"[physics]\nendurance=inf\n", {}, 30, false},
        {"[physics]\nendurance=1e30\n", {}, 1e30f, false},
        {"[physics]\nendurance=0\n", {}, 0, false},
        {"[physics]\nendurance=-4\n", {}, -4, false},
    };
    // A fresh scene per case, so one case's ground.ini and error log never reach the next.
    for (const Case& c : cases) {
        GroundScene scene;
        const ReadGround read = ReadGroundText(scene, c.text);
        EXPECT_EQ(read.models, c.models) << c.text;
        EXPECT_EQ(read.data.endurance, c.endurance) << c.text;
        EXPECT_EQ(read.data.soft, c.soft) << c.text;
    }
    // Only diffuse and ambient are given here; specular stays at its default 1.0.
    GroundScene scene;
    const ReadGround lit = ReadGroundText(scene, "[appearance]\ndff=a.dff\ndiffuse=0.5\nambient=0.25\n");
    EXPECT_EQ(lit.data.diffuse, 0.5f);
    EXPECT_EQ(lit.data.ambient, 0.25f);
    EXPECT_EQ(lit.data.specular, 1.0f);
}

TEST(GroundSettings, SoundNamesWithTheirDefaultsAndTheLengthLimit) {
    GroundScene scene;
    const ReadGround defaults = ReadGroundText(scene, "[appearance]\ndff=a.dff\n");
    // Every sound name is stored with the "Sound\\" prefix, both the defaults and the names given
    // in the file.
    EXPECT_EQ(defaults.data.hitSound, "Sound\\BulletBuilding1.wav");
    EXPECT_EQ(defaults.data.explosionSound, "Sound\\ExplosionSmall.wav");
    EXPECT_EQ(defaults.data.breakageSound, "Sound\\ExplosionSmall.wav");
    const ReadGround given = ReadGroundText(scene, "[sound]\nhitsound=Thud.wav\nexplosion=Boom.wav\nbreakage=Crack.wav\n");
    EXPECT_EQ(given.data.hitSound, "Sound\\Thud.wav");
    EXPECT_EQ(given.data.explosionSound, "Sound\\Boom.wav");
    EXPECT_EQ(given.data.breakageSound, "Sound\\Crack.wav");

    // "Sound\\" is 6 characters, so fits makes 6 + 25 = 31 characters and overlong makes 6 + 26 =
    // 32: the 31-character name is kept, and the 32-character one is refused whole, leaving the
    // default.
    const std::string fits(31 - 6, 'a'), overlong(31 - 5, 'b');
    const ReadGround limit = ReadGroundText(scene, "[sound]\nhitsound=" + fits + "\nexplosion=" + overlong + "\n");
    EXPECT_EQ(limit.data.hitSound, "Sound\\" + fits) << "31 characters fit";
    EXPECT_EQ(limit.data.explosionSound, "Sound\\ExplosionSmall.wav") << "refused whole, the default kept";
    // The refusal is logged with the "twopgroundobject line" text and the full prefixed name; the
    // name that fit must not show up as the end of any log line.
    const std::string log = scene.ErrorLog();
    EXPECT_NE(log.find("twopgroundobject line"), std::string::npos);
    EXPECT_NE(log.find("Sound\\" + overlong), std::string::npos) << log;
    EXPECT_EQ(log.find(fits + "\n"), std::string::npos) << log;

    // gunfire sets only gunSound; altGunSound keeps MachineGunShot1.wav.
    const game::VehicleArchetypeData guns = ReadVehicleText(scene, "[sound]\ngunfire=Bang.wav\n");
    EXPECT_EQ(guns.gunSound, "Sound\\Bang.wav");
    EXPECT_EQ(guns.altGunSound, "Sound\\MachineGunShot1.wav");
}

TEST(GroundSettings, VehicleArmamentsWithDefaultsAndLimits) {
    struct Case {
        const char* text;
        float rate, on, cycle;
        bool cutReported;
    };
    // burstCycle is fireon plus fireoff: 2 + 3 gives 5, and 1e6 + 1e6 gives 2e6. Negative, junk
    // and nan values fall back to 10, 1 and 1, but 0 is kept for fireon and the cycle while a
    // firerate of 0 goes back to 10. A rate of 600 passes; 1e30 is cut to 600 and reported, while
    // inf falls back to 10 without a report.
    const Case cases[] = {
        {"", 10, 1, 1, false},
        {"[armaments]\n", 10, 1, 1, false},
        {"[armaments]\nfirerate=20\nfireon=2\nfireoff=3\n", 20, 2, 5, false},
        {"[armaments]\nfirerate=-1\nfireon=-1\nfireoff=-1\n", 10, 1, 1, false},
        {"[armaments]\nfirerate=0\nfireon=0\nfireoff=0\n", 10, 0, 0, false},
        {"[armaments]\nfirerate=-7\nfireon=-3\nfireoff=-9\n", 10, 1, 1, false},
        {"[armaments]\nfirerate=junk\nfireon=x\nfireoff=nan\n", 10, 1, 1, false},
        {"[armaments]\nfirerate=600\n", 600, 1, 1, false},
        {"[armaments]\nfirerate=1e30\nfireon=1e6\nfireoff=1e6\n", 600, 1e6f, 2e6f, true},
        {"[armaments]\nfirerate=inf\n", 10, 1, 1, false},
    };
    for (const Case& c : cases) {
        GroundScene scene;
        const game::VehicleArchetypeData read = ReadVehicleText(scene, c.text);
        EXPECT_EQ(read.fireRate, c.rate) << c.text;
        EXPECT_EQ(read.fireOn, c.on) << c.text;
        EXPECT_EQ(read.burstCycle, c.cycle) << c.text;
        // Only the 1e30 case may leave the "Fire rate cut to 600" line in the log.
        EXPECT_EQ(scene.ErrorLog().find("Fire rate cut to 600") != std::string::npos, c.cutReported) << c.text;
    }
}

// Each case rebuilds every object folder: a hut whose third stage, broken.dff, is not a clump; an
// ini with no dff; a dff naming an absent file; an empty ini; and a dff made of junk bytes.
TEST(GroundLoading, ErrorTextsAndTheLogLine) {
    struct Case {
        const char* name;
        std::uint32_t classNumber;
        bool loads;
        const char* errorText;  // in the error log
    };
    // The two classes log a missing ground.ini differently: the ground object gives
    // "twopgroundobject line" and "Couldn't load" with the path, and the AI class gives
    // "twopaiground line" and "Couldn't open AI file". An empty ini fails the same way as one
    // without a dff.
    const Case cases[] = {
        {"missing", kClassTwGroundObject, false, "twopgroundobject line"},
        {"missing", kClassTwGroundObject, false, "Couldn't load : .\\objects\\ground\\missing\\ground.ini"},
        {"nodff", kClassTwGroundObject, false, "Clump not loaded in TwGroundObject_ITwGroundObject_LoadObject."},
        {"nofile", kClassTwGroundObject, false, "Couldn't open clump file"},
        {"junkdff", kClassTwGroundObject, false, "Clump not loaded in TwGroundObject_ITwGroundObject_LoadObject."},
        {"missing", kClassTwAiGround, false, "twopaiground line"},
        {"missing", kClassTwAiGround, false, "Couldn't open AI file .\\objects\\ground\\missing\\ground.ini"},
        {"empty", kClassTwGroundObject, false, "Clump not loaded in TwGroundObject_ITwGroundObject_LoadObject."},
        {"hut", kClassTwGroundObject, true, nullptr},
        {"hut", kClassTwAiGround, true, nullptr},
    };
    for (const Case& c : cases) {
        GroundScene scene;
        scene.WriteObject("hut", "[appearance]\ndff=hut.dff\ndamagedff1=hut1.dff\ndamagedff2=broken.dff\n[physics]\nsoft=1\n",
                          {"hut.dff", "hut1.dff"});
        scene.folder.Write("objects/ground/hut/broken.dff", "not a clump");
        scene.WriteObject("nodff", "[physics]\nendurance=5\n", {});
        scene.WriteObject("nofile", "[appearance]\ndff=absent.dff\n", {});
        scene.WriteObject("empty", "", {});
        scene.folder.Write("objects/ground/junkdff/ground.ini", "[appearance]\ndff=junk.dff\n");
        scene.folder.Write("objects/ground/junkdff/junk.dff", std::string(100, '\x7f'));
        // Captures the log line that a successful load writes.
        LogCapture log;
        ITwGroundObject* archetype = scene.Archetype(c.name, c.classNumber);
        EXPECT_EQ(archetype != nullptr, c.loads) << c.name;
        const std::string errors = scene.ErrorLog();
        if (c.errorText) {
            EXPECT_NE(errors.find(c.errorText), std::string::npos) << c.name << ":\n" << errors;
        }
        if (c.loads) {
            // Only hut.dff and hut1.dff count as stages, so the line says 2; endurance is the
            // default 30, and the hut sets soft=1, shown as flags 1. The broken third model is
            // still named in the error log.
            EXPECT_TRUE(log.Has("ground object hut: 2 stages, endurance 30.0, flags 1")) << "the broken stage does not count";
            EXPECT_NE(errors.find("broken.dff"), std::string::npos) << errors;
        }
    }
}

// A creation function that always fails with out-of-memory and clears its output.
VeResult NoPropertySheet(IVeUnknown*, IVeUnknown** out) {
    if (out) *out = nullptr;
    return kVeOutOfMemory;
}

TEST(GroundLoading, WithoutPropertyComponentsItRanOutOfMemory) {
    GroundScene scene;
    scene.WriteObject("hut", "[appearance]\ndff=hut.dff\n", {"hut.dff"});
    // Registers the property-file class with a creator that always fails, so loading ground.ini
    // cannot get a property sheet.
    static constexpr ClassRecord kFailing[] = {
        {kClassProperty, "Vesta - Property-file handler", "Vesta.Prop.5.1", "Vesta.Prop", &NoPropertySheet, nullptr, kCategoryNone}};
    RegisterModuleTable(kFailing, 1);
    ITwGroundObject* archetype = scene.Archetype("hut");
    // The game classes are registered again before the checks, so the last Archetype call finds
    // the working property component.
    RegisterGameClasses(nullptr);
    EXPECT_EQ(archetype, nullptr);
    const std::string log = scene.ErrorLog();
    // The log reports running out of memory and not "Couldn't load", so a failed creation is
    // reported differently from a missing file.
    EXPECT_NE(log.find("Ran out of memory in TwGroundObject_ITwGroundObject_LoadObject."), std::string::npos) << log;
    EXPECT_EQ(log.find("Couldn't load"), std::string::npos) << log;
    EXPECT_NE(scene.Archetype("hut"), nullptr) << "the components back";
}

// Both classes must refuse Init for a record whose archetype failed LoadByName; both objects stay
// in the scene's made list, so they still get End and Release.
TEST(GroundLoading, InstancesOfAModellessArchetypeFailInit) {
    GroundScene scene;
    scene.WriteObject("nodff", "[physics]\nendurance=5\n", {});
    for (std::uint32_t classNumber : {kClassTwGroundObject, kClassTwAiGround}) {
        ITwGroundObject* archetype = scene.Make(classNumber);
        archetype->Init(nullptr);
        ASSERT_EQ(archetype->LoadByName("nodff"), kVeFail);
        // Apart from the archetype, the record keeps its default fields.
        TwVehicleInstanceRecord record;
        record.archetype = archetype;
        ITwGroundObject* instance = scene.Make(classNumber);
        EXPECT_EQ(instance->Init(&record), kVeFail) << classNumber;
    }
}

// The lighting factors must reach every material of both stages, the dead model included; with
// deaddff given, the stage count is 2.
TEST(GroundLoading, LightingFactorsReachEveryMaterialOfEveryStage) {
    GroundScene scene;
    scene.WriteObject("lit", "[appearance]\ndff=a.dff\ndeaddff=b.dff\ndiffuse=0.5\nambient=0.25\nspecular=0.75\n", {"a.dff", "b.dff"});
    ITwGroundObject* archetype = scene.Archetype("lit");
    ASSERT_NE(archetype, nullptr);
    // The archetype's parsed data is read back through the kPropGroundArchetypeData property
    // rather than re-read from the file.
    auto* data = static_cast<const game::GroundArchetypeData*>(ObjectPointer(archetype, game::kPropGroundArchetypeData));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->stageCount, 2);
    for (int stage = 0; stage < data->stageCount; ++stage)
        for (gfx::Atomic* atomic : data->stages[stage]->atomics)
            for (gfx::Material* material : atomic->geometry->materials) {
                EXPECT_EQ(material->surface.ambient, 0.25f);
                EXPECT_EQ(material->surface.specular, 0.75f);
                EXPECT_EQ(material->surface.diffuse, 0.5f);
            }
}

}  // namespace
