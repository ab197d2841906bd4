#pragma once
// The two reorderable lists of a brain's state; they add nothing but their element type. In files a
// list is {"array": [ ... ]}.

#include "platform/core/Ref.h"
#include "tools/ai/AIAction.h"
#include "tools/ai/AITransition.h"
#include "tools/collections/KVReorderableArray.h"

namespace Korvane::Tools {

/// The actions a state performs, in order.
class AIActionsList : public KVReorderableArray<Platform::Ref<AIAction>> {};

/// The transitions a state evaluates, in order.
class AITransitionsList : public KVReorderableArray<AITransition> {};

}  // namespace Korvane::Tools
