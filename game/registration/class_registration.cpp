// The class groups registered by the game at start-up, in their fixed order.
//
// The game registers 23 groups: its own classes (TwLandscape to TwMission),
// the components it uses (RwParticles to MousePointer), each a module table of
// one class, and last the framework's own list of module tables. The order
// matters: FindClassInCategory walks from the newest registration, and the
// registry never forgets which class came first.
//
// The records live here, at the top of the library stack, because only this
// library can name the create functions of every other one. A record without
// a create function leaves its class "not ported": the classes marked
// "provided" below receive theirs as their code lands; the others stay as
// they are, listed so their names and ProgIDs show in the log when something
// asks for them.

#include "game/registration/class_registration.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/class_table.h"
#include "framework/ive_array.h"
#include "framework/ive_hash.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"
#include "framework/ive_stream.h"
#include "framework/ive_values.h"
#include "game/camera/tw_camera.h"
#include "game/game_object/tw_game.h"
#include "game/ground/tw_ground_object.h"
#include "game/landscape/tw_landscape.h"
#include "game/missions/tw_mission.h"
#include "game/objects/tw_object.h"
#include "game/planes/tw_plane.h"
#include "game/weapons/tw_weapons.h"
#include "platform/images/classes.h"
#include "platform/input/interfaces.h"
#include "platform/music/classes.h"
#include "platform/os_component/os_component.h"
#include "platform/sound/classes.h"
#include "render/particles/particles.h"
#include "ui/pointer/mouse_pointer.h"
#include "ui/renderer/classes.h"
#include "ui/html/interfaces.h"
#include "ui/text/classes.h"

namespace {

// One group as handed to RegisterModuleTable: the records and the count that goes with them.
struct ModuleTable {
    std::span<const ClassRecord> records;
    // Module fills this from the array length, so it always equals records.size() for tables built
    // through Module.
    std::int32_t expectedCount;
};

// N is deduced from the array type, so the count cannot drift from the table. kValues gives 4, kOs
// 3 and single-record tables 1.
template <std::size_t N>
constexpr ModuleTable Module(const ClassRecord (&records)[N]) {
    return {records, static_cast<std::int32_t>(N)};
}

// The game's own classes (provided).
constexpr ClassRecord kTwLandscape[] = {
    {kClassTwLandscape, "Tarnwing - BSP Landscape", "Tarnwing.BSPLandscape.1.0", "Tarnwing.BSPLandscape", CreateTwLandscape, nullptr, kCategoryNone}};
// Every record here has the same layout: class id, description, the ProgID with and without its
// version, the create function, a second pointer that is null in every record shown, and the
// category.
constexpr ClassRecord kTwObject[] = {
    {kClassTwObject, "Tarnwing - Object", "Tarnwing.Object.1.0", "Tarnwing.Object", CreateTwObject, nullptr, kCategoryNone}};
// A provided class with a create function, so requests for it build the object instead of logging
// "not ported".
constexpr ClassRecord kTwCamera[] = {
    {kClassTwCamera, "Tarnwing - Camera", "Tarnwing.Camera.1.0", "Tarnwing.Camera", CreateTwCamera, nullptr, kCategoryNone}};
// Has the same description and ProgIDs as kTwMission; only the class id and the create function
// tell them apart.
constexpr ClassRecord kTwGame[] = {
    {kClassTwGame, "Tarnwing - Game", "Tarnwing.Game.1.0", "Tarnwing.Game", CreateTwGame, nullptr, kCategoryNone}};
// Shares every name with kTwAiPlane. CreateTwPlane builds the plane without the AI pilot.
constexpr ClassRecord kTwPlane[] = {
    {kClassTwPlane, "Tarnwing - Plane", "Tarnwing.Plane.1.0", "Tarnwing.Plane", CreateTwPlane, nullptr, kCategoryNone}};
// Same names as kTwPlane, but created by CreateTwAiPlane, which adds the pilot.
constexpr ClassRecord kTwAiPlane[] = {
    {kClassTwAiPlane, "Tarnwing - Plane", "Tarnwing.Plane.1.0", "Tarnwing.Plane", CreateTwAiPlane, nullptr, kCategoryNone}};
// Shares its description and ProgIDs with kTwAiGround; the two differ by class id and create
// function.
constexpr ClassRecord kTwGroundObject[] = {
    {kClassTwGroundObject, "Tarnwing - GroundObjects", "Tarnwing.GroundObjects.1.0", "Tarnwing.GroundObjects", CreateTwGroundObject, nullptr, kCategoryNone}};
// The AI ground class, registered right after the plain ground objects with the same names.
constexpr ClassRecord kTwAiGround[] = {
    {kClassTwAiGround, "Tarnwing - GroundObjects", "Tarnwing.GroundObjects.1.0", "Tarnwing.GroundObjects", CreateTwAiGround, nullptr, kCategoryNone}};
// The last game class before the mission; its create function comes from tw_weapons.h.
constexpr ClassRecord kTwWeapons[] = {
    {kClassTwWeapons, "Tarnwing - Weapons", "Tarnwing.Weapons.1.0", "Tarnwing.Weapons", CreateTwWeapons, nullptr, kCategoryNone}};
// Reuses the Game description and ProgIDs, so a lookup by those names does not single out the
// mission.
constexpr ClassRecord kTwMission[] = {
    {kClassTwMission, "Tarnwing - Game", "Tarnwing.Game.1.0", "Tarnwing.Game", CreateTwMission, nullptr, kCategoryNone}};

// The components the game uses (provided).
constexpr ClassRecord kRwParticles[] = {
    {kClassRwParticles, "Vesta - Renderware Particles", "Vesta.RwParticles.1.0", "Vesta.RwParticles", render::CreateRwParticles, nullptr, kCategoryNone}};
// Registered just before its driver, kDx5Input, as a separate group.
constexpr ClassRecord kInput[] = {  // provided
    {kClassInput, "Platform Inspecific Input - Vesta", "Vesta.Input.5.1", "Vesta.Input", CreateInput, nullptr, kCategoryNone}};
// The only record in the input driver category. It is created by CreateInputDevice rather than
// CreateInput.
constexpr ClassRecord kDx5Input[] = {  // provided
    {kClassDx5Input, "DX5 Input Driver - Vesta", "Vesta.DX5 Input.5.1", "Vesta.DX5 Input", CreateInputDevice, nullptr, kCategoryInputDriver}};
// A provided component, created through CreatePropertySheet.
constexpr ClassRecord kProperty[] = {
    {kClassProperty, "Vesta - Property-file handler", "Vesta.Prop.5.1", "Vesta.Prop", CreatePropertySheet, nullptr, kCategoryNone}};
// Registered with no category. kSwRenderer, later in the framework list, carries kCategoryRenderer
// but has no create function.
constexpr ClassRecord kRwRenderer[] = {
    {kClassRwRenderer, "Vesta - Renderware Renderer", "Vesta.RwRenderer.1.0", "Vesta.RwRenderer", CreateRwRenderer, nullptr, kCategoryNone}};
// kLibTextRenderer further down repeats this description and both ProgIDs without a create
// function; only the class id tells them apart.
constexpr ClassRecord kTextRenderer[] = {
    {kClassTextRenderer, "Vesta - Text Renderer", "Vesta.TextRenderer.5.1", "Vesta.TextRenderer", CreateTextRenderer, nullptr, kCategoryNone}};
// Provided here. kCompressedFontReader and kGeneralFontReader in the framework list stay without
// create functions.
constexpr ClassRecord kFontReader[] = {
    {kClassFontReader, "Vesta - Font Reader", "Vesta.FontReader.5.1", "Vesta.FontReader", CreateFontReader, nullptr, kCategoryNone}};
// Provided font cache, registered right after the reader.
constexpr ClassRecord kFontCache[] = {
    {kClassFontCache, "Vesta - Font Cache", "Vesta.FontCache.5.1", "Vesta.FontCache", CreateFontCache, nullptr, kCategoryNone}};
constexpr ClassRecord kHtmlBlitBrowser[] = {
    {kClassHtmlBlitBrowser, "HTMLBlitBrowser", "Vesta.HTMLBlitBrowser.5.1", "Vesta.HTMLBlitBrowser", CreateHtmlBlitBrowser, nullptr, kCategoryNone}};
// One of two provided music classes, each in its own group.
constexpr ClassRecord kMetaMusic[] = {
    {kClassMetaMusic, "MetaMusic", "Vesta.MetaMusic.5.1", "Vesta.MetaMusic", CreateMetaMusic, nullptr, kCategoryNone}};
// The streamed-music class, created through CreateStreamedMusic.
constexpr ClassRecord kStreamedMusic[] = {
    {kClassStreamedMusic, "Win32StreamedMusic", "Vesta.Win32StreamedMusic.5.1", "Vesta.Win32StreamedMusic", CreateStreamedMusic, nullptr, kCategoryNone}};
// The last of the 22 single-table groups; everything after it comes from the framework's list.
constexpr ClassRecord kMousePointer[] = {
    {kClassMousePointer, "MousePointer - Vesta", "Vesta.MousePointer.5.1", "Vesta.MousePointer", CreateMousePointer, nullptr, kCategoryNone}};

// The framework's own module tables. Classes that are never ported carry
// their class name as description.
constexpr ClassRecord kSwRenderer[] = {
    {kClassSwRenderer, "SwRenderer", "Vesta.SwRenderer.1", "Vesta.SwRenderer", nullptr, nullptr, kCategoryRenderer}};
// No create function, so a request for it only reports the class as not ported, with its name and
// ProgID.
constexpr ClassRecord kWin32OsExt[] = {
    {kClassWin32OsExt, "Win32OSExt", "Vesta.Win32OSExt.5.1", "Vesta.Win32OSExt", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kWin32AppManager[] = {
    {kClassWin32AppManager, "Win32AppManager", "Vesta.Win32AppManager.5.1", "Vesta.Win32AppManager", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kWin32Registry[] = {
    {kClassWin32Registry, "Win32Registry", "Vesta.Win32Registry.5.1", "Vesta.Win32Registry", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kUrl[] = {
    {kClassUrl, "URL", "Vesta.URL.5.1", "Vesta.URL", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kCrypt[] = {
    {kClassCrypt, "Crypt", "Vesta.Crypt.5.1", "Vesta.Crypt", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kAsciiCrypt[] = {
    {kClassAsciiCrypt, "AsciiCrypt", "Vesta.AsciiCrypt.5.1", "Vesta.AsciiCrypt", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kMaths[] = {
    {kClassMaths, "Maths", "Vesta.Maths.1", "Vesta.Maths", nullptr, nullptr, kCategoryNone}};
// One table holding two records, registered by a single call with count 2; only the memory stream
// has a create function.
constexpr ClassRecord kStreams[] = {
    {kClassFifoStream, "FifoStream", "Vesta.FifoStream.5.1", "Vesta.FifoStream", nullptr, nullptr, kCategoryNone},
    {kClassMemoryStream, "MemoryStream - Vesta", "Vesta.MemoryStream.5.1", "Vesta.MemoryStream", CreateMemoryStream, nullptr, kCategoryNone}};  // provided
// Four value classes in one table, all with create functions, registered together with count 4.
constexpr ClassRecord kValues[] = {  // provided
    {kClassInt, "Int - Vesta", "Vesta.Int.5.1", "Vesta.Int", CreateIntValue, nullptr, kCategoryNone},
    {kClassReal, "Hash - Real", "Vesta.Real.5.1", "Vesta.Real", CreateRealValue, nullptr, kCategoryNone},
    {kClassString, "Hash - String", "Vesta.String.5.1", "Vesta.String", CreateStringValue, nullptr, kCategoryNone},
    {kClassPointer, "Pointer Wrapper", "Vesta.Pointer", "Vesta.Pointer", CreatePointerValue, nullptr, kCategoryNone}};
// A provided hash class, registered as its own table.
constexpr ClassRecord kObjHash[] = {  // provided
    {kClassObjHash, "ObjHash - Vesta", "Vesta.ObjHash.5.1", "Vesta.ObjHash", CreateObjHash, nullptr, kCategoryNone}};
// Two collection classes in one table, both provided.
constexpr ClassRecord kCollections[] = {  // provided
    {kClassComArray, "COMArray - Vesta", "Vesta.COMArray.5.1", "Vesta.COMArray", CreateComArray, nullptr, kCategoryNone},
    {kClassComHash, "COMHash - Vesta", "Vesta.COMHash.5.1", "Vesta.COMHash", CreateComHash, nullptr, kCategoryNone}};
// Two class ids that share CreateStorage, the description and both ProgIDs, so either id builds
// the same kind of object.
constexpr ClassRecord kStorage[] = {  // provided
    {kClassStorage2, "Vesta - File Storage", "Vesta.Storage.1", "Vesta.Storage", CreateStorage, nullptr, kCategoryNone},
    {kClassStorage, "Vesta - File Storage", "Vesta.Storage.1", "Vesta.Storage", CreateStorage, nullptr, kCategoryNone}};
// Three class ids, all created by CreatePortOs under the same names.
constexpr ClassRecord kOs[] = {  // provided
    {kClassWinOs, "Vesta - Windows OS", "Vesta.WinOS.1", "Vesta.WinOS", CreatePortOs, nullptr, kCategoryNone},
    {kClassOs, "Vesta - Windows OS", "Vesta.WinOS.1", "Vesta.WinOS", CreatePortOs, nullptr, kCategoryNone},
    {kClassWinOs3, "Vesta - Windows OS", "Vesta.WinOS.1", "Vesta.WinOS", CreatePortOs, nullptr, kCategoryNone}};
// Not ported: a request for it finds a record but no create function.
constexpr ClassRecord kRasterCreate[] = {
    {kClassRasterCreate, "RasterCreate", "Vesta.RasterCreate.5.1", "Vesta.RasterCreate", nullptr, nullptr, kCategoryNone}};
// One of five records in the raster reader-writer category, with Jpeg, Png, Generic and SunRas;
// none of the five has a create function.
constexpr ClassRecord kRasterRwBmp[] = {
    {kClassRasterRwBmp, "RasterRWBmp", "Vesta.RasterRWBmp.1", "Vesta.RasterRWBmp", nullptr, nullptr, kCategoryRasterReaderWriter}};
constexpr ClassRecord kRasterRwJpeg[] = {
    {kClassRasterRwJpeg, "RasterRWJpeg", "Vesta.RasterRWJpeg.1", "Vesta.RasterRWJpeg", nullptr, nullptr, kCategoryRasterReaderWriter}};
// The only provided image class in the framework list, created by CreateImageFactory.
constexpr ClassRecord kImageProc[] = {  // provided
    {kClassImageProc, "Image Process", "Vesta.Image Process.5.1", "Vesta.Image Process", CreateImageFactory, nullptr, kCategoryNone}};
// Provided CD audio, created by CreateRedbookAudio.
constexpr ClassRecord kRedbookAudio[] = {  // provided
    {kClassRedbookAudio, "Vesta - Windows Red-book CD Audio", "Vesta.WindowsCDAudioRedbook.5.1", "Vesta.WindowsCDAudioRedbook", CreateRedbookAudio, nullptr, kCategoryNone}};
// The only record in the sound file reader-writer category.
constexpr ClassRecord kSoundRwWav[] = {  // provided
    {kClassSoundRwWav, "Vesta - Standard SoundRW Wav", "Vesta.SoundRWWav.1", "Vesta.SoundRWWav", CreateSoundRwWav, nullptr, kCategorySoundFileReaderWriter}};
// Not ported, like the streamed sound player that follows.
constexpr ClassRecord kSoundProc[] = {
    {kClassSoundProc, "SoundProc", "Vesta.SoundProc.1", "Vesta.SoundProc", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kStreamedSoundPlayer[] = {
    {kClassStreamedSoundPlayer, "StreamedSoundPlayer", "Vesta.StreamedSoundPlayer.5.1", "Vesta.StreamedSoundPlayer", nullptr, nullptr, kCategoryNone}};
// The only record in the sound control category, created by CreateSoundControl.
constexpr ClassRecord kSoundControl[] = {  // provided
    {kClassSoundControl, "Vesta - DX Sound Control", "Vesta.DXSoundControl.5.0", "Vesta.DXSoundControl", CreateSoundControl, nullptr, kCategorySoundControl}};
constexpr ClassRecord kSyncStream[] = {
    {kClassSyncStream, "SyncStream", "Vesta.SyncStream.5.1", "Vesta.SyncStream", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kDoublelyLinkedList[] = {
    {kClassDoublelyLinkedList, "DoublelyLinkedList", "Vesta.DoublelyLinkedList.1", "Vesta.DoublelyLinkedList", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kDownloader[] = {
    {kClassDownloader, "Downloader", "Vesta.Downloader.5.1", "Vesta.Downloader", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kArchive[] = {
    {kClassArchive, "Archive", "Vesta.Archive.1", "Vesta.Archive", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kTerminal[] = {
    {kClassTerminal, "Terminal", "Vesta.Terminal.5.1", "Vesta.Terminal", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kStandardInput[] = {
    {kClassStandardInput, "StandardInput", "Vesta.StandardInput.5.1", "Vesta.StandardInput", nullptr, nullptr, kCategoryNone}};
// The only record in the network transport category, and it has no create function.
constexpr ClassRecord kHttp[] = {
    {kClassHttp, "HTTP", "Vesta.HTTP.5.1", "Vesta.HTTP", nullptr, nullptr, kCategoryNetworkTransport}};
constexpr ClassRecord kFile[] = {
    {kClassFile, "File", "Vesta.File.5.1", "Vesta.File", nullptr, nullptr, kCategoryNone}};
// Two unported dictionary classes sharing one table, registered with count 2.
constexpr ClassRecord kDictionaries[] = {
    {kClassDictionaryManager, "DictionaryManager", "Vesta.DictionaryManager.1", "Vesta.DictionaryManager", nullptr, nullptr, kCategoryNone},
    {kClassDictionary, "Dictionary", "Vesta.Dictionary.1", "Vesta.Dictionary", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kImageProcessor[] = {
    {kClassImageProcessor, "ImageProcessor", "Vesta.ImageProcessor.5.1", "Vesta.ImageProcessor", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kRasterReadWrite[] = {
    {kClassRasterReadWrite, "RasterReadWrite", "Vesta.RasterReadWrite.5.1", "Vesta.RasterReadWrite", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kCompressedFontReader[] = {
    {kClassCompressedFontReader, "CompressedFontReader", "Vesta.CompressedFontReader.5.1", "Vesta.CompressedFontReader", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kGeneralFontReader[] = {
    {kClassGeneralFontReader, "GeneralFontReader", "Vesta.GeneralFontReader.5.1", "Vesta.GeneralFontReader", nullptr, nullptr, kCategoryNone}};
constexpr ClassRecord kRasterRwPng[] = {
    {kClassRasterRwPng, "RasterRWPng", "Vesta.RasterRWPng.1", "Vesta.RasterRWPng", nullptr, nullptr, kCategoryRasterReaderWriter}};
constexpr ClassRecord kRasterRwGeneric[] = {
    {kClassRasterRwGeneric, "RasterRWGeneric", "Vesta.RasterRWGeneric.1", "Vesta.RasterRWGeneric", nullptr, nullptr, kCategoryRasterReaderWriter}};
constexpr ClassRecord kRasterRwSunRas[] = {
    {kClassRasterRwSunRas, "RasterRWSunRas", "Vesta.RasterRWSunRas.1", "Vesta.RasterRWSunRas", nullptr, nullptr, kCategoryRasterReaderWriter}};
constexpr ClassRecord kRenderableTerminal[] = {
    {kClassRenderableTerminal, "RenderableTerminal", "Vesta.RenderableTerminal.5.1", "Vesta.RenderableTerminal", nullptr, nullptr, kCategoryNone}};
// Same description and ProgIDs as kTextRenderer but with no create function.
constexpr ClassRecord kLibTextRenderer[] = {
    {kClassLibTextRenderer, "Vesta - Text Renderer", "Vesta.TextRenderer.5.1", "Vesta.TextRenderer", nullptr, nullptr, kCategoryNone}};
// The last table, so it is the newest registration once the loop ends.
constexpr ClassRecord kDictTypeTexture[] = {
    {kClassDictTypeTexture, "DictTypeTexture", "Vesta.DictTypeTexture.1", "Vesta.DictTypeTexture", nullptr, nullptr, kCategoryNone}};

// Every group in start-up order. The first 22 groups hold one module table
// each; the rest is the framework's own list, in its order.
constexpr ModuleTable kRegistrationOrder[] = {
    Module(kTwLandscape), Module(kTwObject), Module(kTwCamera), Module(kTwGame), Module(kTwPlane),
    Module(kTwAiPlane), Module(kTwGroundObject), Module(kTwAiGround), Module(kTwWeapons), Module(kTwMission),
    Module(kRwParticles), Module(kInput), Module(kDx5Input), Module(kProperty), Module(kRwRenderer),
    Module(kTextRenderer), Module(kFontReader), Module(kFontCache), Module(kHtmlBlitBrowser), Module(kMetaMusic),
    Module(kStreamedMusic), Module(kMousePointer),
    // The framework's list.
    Module(kSwRenderer), Module(kWin32OsExt), Module(kWin32AppManager), Module(kWin32Registry), Module(kUrl),
    Module(kCrypt), Module(kAsciiCrypt), Module(kMaths), Module(kStreams), Module(kValues), Module(kObjHash),
    Module(kCollections), Module(kStorage), Module(kOs), Module(kRasterCreate), Module(kRasterRwBmp),
    Module(kRasterRwJpeg), Module(kImageProc), Module(kRedbookAudio), Module(kSoundRwWav), Module(kSoundProc),
    Module(kStreamedSoundPlayer), Module(kSoundControl), Module(kSyncStream), Module(kDoublelyLinkedList),
    Module(kDownloader), Module(kArchive), Module(kTerminal), Module(kStandardInput), Module(kHttp), Module(kFile),
    Module(kDictionaries), Module(kImageProcessor), Module(kRasterReadWrite), Module(kCompressedFontReader),
    Module(kGeneralFontReader), Module(kRasterRwPng), Module(kRasterRwGeneric), Module(kRasterRwSunRas),
    Module(kRenderableTerminal), Module(kLibTextRenderer), Module(kDictTypeTexture),
};

}  // namespace

// Makes one RegisterModuleTable call per table in array order, 64 calls in all, each passing the
// table's records and count. The argument is not used.
void RegisterGameClasses(IVeUnknown*) {
    for (const ModuleTable& module : kRegistrationOrder) RegisterModuleTable(module.records, module.expectedCount);
}
