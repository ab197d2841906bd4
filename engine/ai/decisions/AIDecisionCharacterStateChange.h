#pragma once
// AIDecisionCharacterStateChange: a placeholder component for designers; its hooks do nothing.

#include "platform/scene/Component.h"

class AIDecisionCharacterStateChange : public Platform::Component {};
