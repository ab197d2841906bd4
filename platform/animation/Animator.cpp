/*
 * Stores an animator's parameters in a vector and finds them by name hash and kind together. The
 * setters go through the Find that logs a miss, while the getters and the trigger queries use the
 * silent one and fall back to 0 or false. Hashes are not part of the described fields, so they
 * have to be rebuilt from the names before a look-up by hash can succeed.
 */
#include "platform/animation/Animator.h"

#include "platform/log/Log.h"

namespace Platform {

std::span<const EnumEntry> EnumEntries(AnimatorParameterType) {
  static constexpr EnumEntry entries[] = {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
  return entries;
}

// The multiplication wraps modulo 2^32, as FNV-1a requires. Each char passes through an unsigned
// byte, so a non-ASCII name hashes the same whether char is signed or not.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
  int hash = StringToHash(name);
  for (auto& p : _parameters) {
    // The hash rejects most mismatches cheaply; the name comparison keeps two names with colliding
    // hashes apart.
    if (p.hash == hash && p.name == name) {
      // Only the kind changes and the stored values stay. Bool and Trigger share boolValue, so a
      // true Bool turned into a Trigger is already set.
      p.type = type;
      return;
    }
  }
  AnimatorParameter p;
  p.name = std::move(name);
  p.type = type;
  p.hash = hash;
  _parameters.push_back(std::move(p));
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  for (const auto& p : _parameters) {
    // Compares names, not hashes, so the answer is right even before RefreshHashes has run.
    if (p.type == type && p.name == name) return true;
  }
  return false;
}

void Animator::RefreshHashes() {
  for (auto& p : _parameters) p.hash = StringToHash(p.name);
}

// The pointer leads into the vector, so an AddParameter that grows it invalidates the result.
const AnimatorParameter* Animator::Find(int hash, AnimatorParameterType type) const {
  for (const auto& p : _parameters) {
    if (p.hash == hash && p.type == type) return &p;
  }
  return nullptr;
}

AnimatorParameter* Animator::Find(int hash, AnimatorParameterType type, const char* op) {
  // Casting const away is sound because this overload runs on a non-const animator. A parameter of
  // the right name but another kind counts as missing too.
  auto* p = const_cast<AnimatorParameter*>(static_cast<const Animator*>(this)->Find(hash, type));
  if (p == nullptr && _logWarnings) {
    Log::Warning(std::string("Animator.") + op + ": '" + GetName() + "' has no such parameter (hash " +
                 std::to_string(hash) + ")");
  }
  return p;
}

void Animator::SetFloat(int hash, float value) {
  if (auto* p = Find(hash, AnimatorParameterType::Float, "SetFloat")) p->floatValue = value;
}
float Animator::GetFloat(int hash) const {
  const auto* p = Find(hash, AnimatorParameterType::Float);
  return p ? p->floatValue : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
  if (auto* p = Find(hash, AnimatorParameterType::Int, "SetInteger")) p->intValue = value;
}
int Animator::GetInteger(int hash) const {
  const auto* p = Find(hash, AnimatorParameterType::Int);
  return p ? p->intValue : 0;
}
void Animator::SetBool(int hash, bool value) {
  if (auto* p = Find(hash, AnimatorParameterType::Bool, "SetBool")) p->boolValue = value;
}
bool Animator::GetBool(int hash) const {
  const auto* p = Find(hash, AnimatorParameterType::Bool);
  return p ? p->boolValue : false;
}
void Animator::SetTrigger(int hash) {
  if (auto* p = Find(hash, AnimatorParameterType::Trigger, "SetTrigger")) p->boolValue = true;
}
void Animator::ResetTrigger(int hash) {
  if (auto* p = Find(hash, AnimatorParameterType::Trigger, "ResetTrigger")) p->boolValue = false;
}
bool Animator::ConsumeTrigger(int hash) {
  // Uses the silent look-up, so polling for a trigger the controller lacks does not fill the log.
  auto* p = const_cast<AnimatorParameter*>(
      static_cast<const Animator*>(this)->Find(hash, AnimatorParameterType::Trigger));
  if (p == nullptr || !p->boolValue) return false;
  p->boolValue = false;
  return true;
}
bool Animator::IsTriggerSet(int hash) const {
  const auto* p = Find(hash, AnimatorParameterType::Trigger);
  return p != nullptr && p->boolValue;
}

void Animator::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v.Field("parameters", _parameters);
  v.Field("speed", speed);
  v.Field("logWarnings", _logWarnings);
}

}  // namespace Platform
