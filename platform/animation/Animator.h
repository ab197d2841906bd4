#pragma once
// Animator: an animation controller's named parameters of four kinds (float, int, bool, trigger),
// addressed by name or by name hash (StringToHash). Writing a parameter the controller lacks does
// nothing and logs a warning (unless warnings are off). Triggers stay set until reset or consumed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace Platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::span<const EnumEntry> EnumEntries(AnimatorParameterType);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float floatValue = 0.0f;
  int intValue = 0;
  bool boolValue = false;  // also a trigger's state
  int hash = 0;            // StringToHash(name), filled in by the animator

  void Describe(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("float", floatValue);
    v.Field("int", intValue);
    v.Field("bool", boolValue);
  }
};

class Animator : public Component {
 public:
  /// Stable 32-bit hash of a parameter name (FNV-1a), as a signed int.
  static int StringToHash(std::string_view name);

  /// Adds a parameter (a parameter of that name is replaced).
  void AddParameter(std::string name, AnimatorParameterType type);
  std::size_t GetParameterCount() const { return _parameters.size(); }
  const AnimatorParameter& GetParameter(std::size_t index) const { return _parameters[index]; }
  const std::vector<AnimatorParameter>& GetParameters() const { return _parameters; }
  /// True when a parameter of this name and kind exists.
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;

  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  /// True when the trigger was set; resets it (what a state transition does).
  bool ConsumeTrigger(int hash);
  bool IsTriggerSet(int hash) const;

  /// Warnings for writes to missing parameters (on by default).
  bool GetLogWarnings() const { return _logWarnings; }
  void SetLogWarnings(bool on) { _logWarnings = on; }
  /// Playback speed factor of the controller.
  float speed = 1.0f;

  void Describe(FieldVisitor& visitor) override;

 protected:
  void OnCreate() override { RefreshHashes(); }

 private:
  AnimatorParameter* Find(int hash, AnimatorParameterType type, const char* op);
  const AnimatorParameter* Find(int hash, AnimatorParameterType type) const;
  void RefreshHashes();

  std::vector<AnimatorParameter> _parameters;
  bool _logWarnings = true;
};

}  // namespace Platform
