#pragma once
// Create functions of the music classes for the class table: "StreamedMusic"
// (63), "RedbookAudio" (53) and the music list "MetaMusic" (39). All refuse
// an outer object.

#include "framework/unknown.h"

VeResult CreateStreamedMusic(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateRedbookAudio(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateMetaMusic(IVeUnknown* outer, IVeUnknown** out);
