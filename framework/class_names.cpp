/*
 * Maps class numbers to display names through an array built at compile time. Each entry is stored
 * at the slot of its own number. ClassName reads that slot and turns an unnamed slot, or a number
 * outside the table, into "?".
 */
#include <array>

#include "framework/class_ids.h"

namespace {

// The lambda is invoked at once inside a constexpr initialiser, so the whole table is built during
// compilation; the `{}` starts every slot as null.
constexpr std::array<const char*, kClassCount> kClassNames = [] {
    std::array<const char*, kClassCount> names{};
    struct Entry {
        VeClassNumber number;
        const char* name;
    };
    // The order of the entries does not matter, because each name goes to the slot its number
    // selects; a number listed twice keeps the later name.
    constexpr Entry kEntries[] = {
        {kClassNone, "None"},
        {kClassArchive, "Archive"},
        {kClassAsciiCrypt, "AsciiCrypt"},
        {kClassComArray, "COMArray"},
        {kClassComHash, "COMHash"},
        {kClassCompressedFontReader, "CompressedFontReader"},
        {kClassCrypt, "Crypt"},
        {kClassDebugCom, "DebugCOM"},
        {kClassDictionary, "Dictionary"},
        {kClassDictionaryManager, "DictionaryManager"},
        {kClassDictTypeTexture, "DictTypeTexture"},
        {kClassDirectMusic, "DirectMusic"},
        {kClassDoublelyLinkedList, "DoublelyLinkedList"},
        {kClassDownloader, "Downloader"},
        {kClassDx5Input, "DX5Input"},
        {kClassFifoStream, "FifoStream"},
        {kClassFile, "File"},
        {kClassFontCache, "FontCache"},
        {kClassFontReader, "FontReader"},
        {kClassGeneralFontReader, "GeneralFontReader"},
        {kClassHtmlBlitBrowser, "HTMLBlitBrowser"},
        {kClassHtmlBrowser, "HTMLBrowser"},
        {kClassHtmlNullBrowser, "HTMLNullBrowser"},
        {kClassHttp, "HTTP"},
        {kClassImageProc, "ImageProc"},
        {kClassImageProcessor, "ImageProcessor"},
        {kClassInput, "Input"},
        {kClassInt, "Int"},
        {kClassLibTextRenderer, "LibTextRenderer"},
        {kClassMaths, "Maths"},
        {kClassMemory, "Memory"},
        {kClassMemoryStream, "MemoryStream"},
        {kClassMetaMusic, "MetaMusic"},
        {kClassMousePointer, "MousePointer"},
        {kClassObjHash, "ObjHash"},
        {kClassOs, "OS"},
        {kClassPointer, "Pointer"},
        {kClassProperty, "Property"},
        {kClassRasterCreate, "RasterCreate"},
        {kClassRasterReadWrite, "RasterReadWrite"},
        {kClassRasterRwBmp, "RasterRWBmp"},
        {kClassRasterRwGeneric, "RasterRWGeneric"},
        {kClassRasterRwJpeg, "RasterRWJpeg"},
        {kClassRasterRwPng, "RasterRWPng"},
        {kClassRasterRwSunRas, "RasterRWSunRas"},
        {kClassReal, "Real"},
        {kClassRedbookAudio, "RedbookAudio"},
        {kClassRenderableTerminal, "RenderableTerminal"},
        {kClassRwParticles, "RwParticles"},
        {kClassRwRenderer, "RwRenderer"},
        {kClassSoundControl, "SoundControl"},
        {kClassSoundProc, "SoundProc"},
        {kClassSoundRwWav, "SoundRWWav"},
        {kClassStandardInput, "StandardInput"},
        {kClassStorage, "Storage"},
        {kClassStorage2, "Storage2"},
        {kClassStreamedMusic, "StreamedMusic"},
        {kClassStreamedSoundPlayer, "StreamedSoundPlayer"},
        {kClassString, "String"},
        {kClassSwRenderer, "SwRenderer"},
        {kClassSyncStream, "SyncStream"},
        {kClassTerminal, "Terminal"},
        {kClassTextRenderer, "TextRenderer"},
        {kClassUrl, "URL"},
        {kClassWin32AppManager, "Win32AppManager"},
        {kClassWin32OsExt, "Win32OSExt"},
        {kClassWin32Registry, "Win32Registry"},
        {kClassWinOs, "WinOS"},
        {kClassWinOs3, "WinOS3"},
        {kClassTwAiGround, "TwAiGround"},
        {kClassTwAiPlane, "TwAiPlane"},
        {kClassTwCamera, "TwCamera"},
        {kClassTwGame, "TwGame"},
        {kClassTwGroundObject, "TwGroundObject"},
        {kClassTwLandscape, "TwLandscape"},
        {kClassTwMission, "TwMission"},
        {kClassTwObject, "TwObject"},
        {kClassTwPlane, "TwPlane"},
        {kClassTwWeapons, "TwWeapons"},
    };
    // Numbers with no entry keep the null from initialisation, which ClassName checks for.
    for (const Entry& entry : kEntries) names[entry.number] = entry.name;
    return names;
}();

}  // namespace

// Never returns null, so callers can print the result directly.
const char* ClassName(std::uint32_t classNumber) {
    // The bounds test comes first, so an out-of-range number is never used as an index; for
    // example, kClassCount itself, or a number that has no entry, gives "?".
    if (classNumber >= kClassCount || !kClassNames[classNumber]) return "?";
    return kClassNames[classNumber];
}
