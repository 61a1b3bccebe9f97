#pragma once
// The page parser: a stream of page text into the page model. See
// parser.cpp.

#include "framework/ive_stream.h"
#include "ui/html/model.h"

namespace html {

// Tables nested deeper than this end the parse as a malformed attribute
// does: each level lays its cells out three times, so depth costs
// exponentially in layout.
inline constexpr int kMaxTableDepth = 8;

// The root of a page model with its fixed entries, before parsing; the
// failure of the allocation that stopped it otherwise.
VeResult NewPageRoot(Ref<IVeObjHash>& root);

// Parses the page text into a root made by NewPageRoot. Malformed text ends
// the parse where it stands and keeps what was built.
void ParsePage(IVeStream* stream, IVeObjHash* root);

// "_curlink" -1 on the root and "_state" 2 on every object of every link.
void ResetLinkStates(IVeObjHash* root);

}  // namespace html
