#pragma once
// CharacterAttack: a placeholder component designers put on AI characters; its hooks do nothing.

#include "platform/scene/Component.h"

class CharacterAttack : public Platform::Component {};
