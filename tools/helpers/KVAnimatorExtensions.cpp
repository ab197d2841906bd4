/*
 * Passes parameter writes on to an animator, with four degrees of checking. Plain writes by name
 * go straight through. Writes by hash or by name can consult a set that the caller owns and fills
 * beforehand with AddAnimatorParameterIfExists, and the IfExists forms search the animator's
 * parameter list at each call. No state is kept here, so a set stays as it was filled even if the
 * animator's parameters change later.
 */
#include "tools/helpers/KVAnimatorExtensions.h"

namespace Korvane::Tools::KVAnimatorExtensions {

namespace {
// With checking off the set is not consulted at all, so the write goes ahead whatever the hash is.
bool Registered(int parameter, const HashSet& parameterList, bool performSanityCheck) {
  return !performSanityCheck || parameterList.count(parameter) != 0;
}
}  // namespace

bool KVHasParameterOfType(const Platform::Animator& animator, std::string_view name, ParameterType type) {
  if (name.empty()) return false;
  for (const Platform::AnimatorParameter& p : animator.GetParameters()) {
    // Both kind and name must match. A parameter of the same name but another kind does not end
    // the search.
    if (p.type == type && p.name == name) return true;
  }
  return false;
}

void AddAnimatorParameterIfExists(const Platform::Animator& animator, std::string_view parameterName,
                                  int& parameter, ParameterType type, HashSet& parameterList) {
  // Nothing is inserted for an empty name, so the set gains no entry for the -1 handed back.
  if (parameterName.empty()) {
    parameter = -1;
    return;
  }
  // The hash is stored before the existence check, so the caller holds a usable value either way.
  // If the parameter is missing, later checked writes with that hash are skipped, while unchecked
  // ones still reach the animator.
  parameter = Platform::Animator::StringToHash(parameterName);
  if (KVHasParameterOfType(animator, parameterName, type)) parameterList.insert(parameter);
}

void AddAnimatorParameterIfExists(const Platform::Animator& animator, std::string_view parameterName,
                                  ParameterType type, NameSet& parameterList) {
  // The set stores its own string copy, so the view need not outlive the call; adding a name twice
  // leaves one entry.
  if (KVHasParameterOfType(animator, parameterName, type)) parameterList.emplace(parameterName);
}

void UpdateAnimatorBool(Platform::Animator& animator, std::string_view parameterName, bool value) {
  animator.SetBool(parameterName, value);
}
void UpdateAnimatorInteger(Platform::Animator& animator, std::string_view parameterName, int value) {
  animator.SetInteger(parameterName, value);
}
void UpdateAnimatorFloat(Platform::Animator& animator, std::string_view parameterName, float value, bool) {
  animator.SetFloat(parameterName, value);
}

// The result tells whether the value was passed to the animator. With performSanityCheck false it
// is always true, even for a hash that was never registered.
bool UpdateAnimatorBool(Platform::Animator& animator, int parameter, bool value, const HashSet& parameterList,
                        bool performSanityCheck) {
  if (!Registered(parameter, parameterList, performSanityCheck)) return false;
  animator.SetBool(parameter, value);
  return true;
}
bool UpdateAnimatorTrigger(Platform::Animator& animator, int parameter, const HashSet& parameterList,
                           bool performSanityCheck) {
  if (!Registered(parameter, parameterList, performSanityCheck)) return false;
  animator.SetTrigger(parameter);
  return true;
}
bool SetAnimatorTrigger(Platform::Animator& animator, int parameter, const HashSet& parameterList,
                        bool performSanityCheck) {
  // The flag matters here, because the hash form honours it.
  return UpdateAnimatorTrigger(animator, parameter, parameterList, performSanityCheck);
}
bool UpdateAnimatorFloat(Platform::Animator& animator, int parameter, float value,
                         const HashSet& parameterList, bool performSanityCheck) {
  if (!Registered(parameter, parameterList, performSanityCheck)) return false;
  animator.SetFloat(parameter, value);
  return true;
}
bool UpdateAnimatorInteger(Platform::Animator& animator, int parameter, int value,
                           const HashSet& parameterList, bool performSanityCheck) {
  if (!Registered(parameter, parameterList, performSanityCheck)) return false;
  animator.SetInteger(parameter, value);
  return true;
}

// Unlike the hash form, membership is tested whatever the unnamed flag says, and a skipped write
// is not reported to the caller.
void UpdateAnimatorBool(Platform::Animator& animator, const std::string& parameterName, bool value,
                        const NameSet& parameterList, bool) {
  // The name comes as a std::string because the set is keyed by that type, so the lookup builds no
  // temporary.
  if (parameterList.count(parameterName) != 0) animator.SetBool(parameterName, value);
}
void UpdateAnimatorTrigger(Platform::Animator& animator, const std::string& parameterName,
                           const NameSet& parameterList, bool) {
  if (parameterList.count(parameterName) != 0) animator.SetTrigger(parameterName);
}
void SetAnimatorTrigger(Platform::Animator& animator, const std::string& parameterName,
                        const NameSet& parameterList, bool performSanityCheck) {
  UpdateAnimatorTrigger(animator, parameterName, parameterList, performSanityCheck);
}
void UpdateAnimatorFloat(Platform::Animator& animator, const std::string& parameterName, float value,
                         const NameSet& parameterList, bool) {
  if (parameterList.count(parameterName) != 0) animator.SetFloat(parameterName, value);
}
void UpdateAnimatorInteger(Platform::Animator& animator, const std::string& parameterName, int value,
                           const NameSet& parameterList, bool) {
  if (parameterList.count(parameterName) != 0) animator.SetInteger(parameterName, value);
}

// Needs no earlier registration, at the price of the search. The kind must fit the write: a Float
// parameter of this name is left alone here.
void UpdateAnimatorBoolIfExists(Platform::Animator& animator, std::string_view parameterName, bool value,
                                bool) {
  if (KVHasParameterOfType(animator, parameterName, ParameterType::Bool))
    animator.SetBool(parameterName, value);
}
void UpdateAnimatorTriggerIfExists(Platform::Animator& animator, std::string_view parameterName, bool) {
  if (KVHasParameterOfType(animator, parameterName, ParameterType::Trigger))
    animator.SetTrigger(parameterName);
}
void SetAnimatorTriggerIfExists(Platform::Animator& animator, std::string_view parameterName,
                                bool performSanityCheck) {
  // The flag is only handed along; the called function ignores it.
  UpdateAnimatorTriggerIfExists(animator, parameterName, performSanityCheck);
}
void UpdateAnimatorFloatIfExists(Platform::Animator& animator, std::string_view parameterName, float value,
                                 bool) {
  if (KVHasParameterOfType(animator, parameterName, ParameterType::Float))
    animator.SetFloat(parameterName, value);
}
void UpdateAnimatorIntegerIfExists(Platform::Animator& animator, std::string_view parameterName, int value,
                                   bool) {
  if (KVHasParameterOfType(animator, parameterName, ParameterType::Int))
    animator.SetInteger(parameterName, value);
}

}  // namespace Korvane::Tools::KVAnimatorExtensions
