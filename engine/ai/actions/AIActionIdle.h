#pragma once
// AIActionIdle: a placeholder component designers put on AI characters; its hooks do nothing.

#include "platform/scene/Component.h"

class AIActionIdle : public Platform::Component {};
