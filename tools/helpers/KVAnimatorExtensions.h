#pragma once
// The one place the framework writes animation-controller parameters. Callers either register the
// parameters that exist once (as name hashes or as names) and let each write check the registration,
// or ask the controller at every write (the *IfExists forms: a linear search each time).
// Hashes are Platform::Animator::StringToHash; -1 stands for no parameter.

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/animation/Animator.h"

namespace Korvane::Tools::KVAnimatorExtensions {

using ParameterType = Platform::AnimatorParameterType;
using HashSet = std::unordered_set<int>;
using NameSet = std::unordered_set<std::string>;

// ---- Registration ---------------------------------------------------------------------------
/// True at the first parameter, in order, of this kind and exactly this name; false for an empty name.
bool KVHasParameterOfType(const Platform::Animator& animator, std::string_view name, ParameterType type);
/// parameter = -1 for an empty name; otherwise its hash (always), added to parameterList only when the
/// controller has a parameter of that name and kind.
void AddAnimatorParameterIfExists(const Platform::Animator& animator, std::string_view parameterName,
                                  int& parameter, ParameterType type, HashSet& parameterList);
/// Adds the name to parameterList when the controller has a parameter of that name and kind.
void AddAnimatorParameterIfExists(const Platform::Animator& animator, std::string_view parameterName,
                                  ParameterType type, NameSet& parameterList);

// ---- Writes by name, unchecked --------------------------------------------------------------
void UpdateAnimatorBool(Platform::Animator& animator, std::string_view parameterName, bool value);
void UpdateAnimatorInteger(Platform::Animator& animator, std::string_view parameterName, int value);
/// performSanityCheck has no effect here.
void UpdateAnimatorFloat(Platform::Animator& animator, std::string_view parameterName, float value,
                         bool performSanityCheck = true);

// ---- Writes by hash: skipped (false) when checking and the hash is not registered ------------
bool UpdateAnimatorBool(Platform::Animator& animator, int parameter, bool value, const HashSet& parameterList,
                        bool performSanityCheck = true);
bool UpdateAnimatorTrigger(Platform::Animator& animator, int parameter, const HashSet& parameterList,
                           bool performSanityCheck = true);
/// Same as UpdateAnimatorTrigger.
bool SetAnimatorTrigger(Platform::Animator& animator, int parameter, const HashSet& parameterList,
                        bool performSanityCheck = true);
bool UpdateAnimatorFloat(Platform::Animator& animator, int parameter, float value,
                         const HashSet& parameterList, bool performSanityCheck = true);
bool UpdateAnimatorInteger(Platform::Animator& animator, int parameter, int value,
                           const HashSet& parameterList, bool performSanityCheck = true);

// ---- Writes by name: only names in parameterList are written (performSanityCheck has no effect) --
void UpdateAnimatorBool(Platform::Animator& animator, const std::string& parameterName, bool value,
                        const NameSet& parameterList, bool performSanityCheck = true);
void UpdateAnimatorTrigger(Platform::Animator& animator, const std::string& parameterName,
                           const NameSet& parameterList, bool performSanityCheck = true);
void SetAnimatorTrigger(Platform::Animator& animator, const std::string& parameterName,
                        const NameSet& parameterList, bool performSanityCheck = true);
void UpdateAnimatorFloat(Platform::Animator& animator, const std::string& parameterName, float value,
                         const NameSet& parameterList, bool performSanityCheck = true);
void UpdateAnimatorInteger(Platform::Animator& animator, const std::string& parameterName, int value,
                           const NameSet& parameterList, bool performSanityCheck = true);

// ---- Writes by name when the controller has that parameter (asked at every call) -------------
void UpdateAnimatorBoolIfExists(Platform::Animator& animator, std::string_view parameterName, bool value,
                                bool performSanityCheck = true);
void UpdateAnimatorTriggerIfExists(Platform::Animator& animator, std::string_view parameterName,
                                   bool performSanityCheck = true);
void SetAnimatorTriggerIfExists(Platform::Animator& animator, std::string_view parameterName,
                                bool performSanityCheck = true);
void UpdateAnimatorFloatIfExists(Platform::Animator& animator, std::string_view parameterName, float value,
                                 bool performSanityCheck = true);
void UpdateAnimatorIntegerIfExists(Platform::Animator& animator, std::string_view parameterName, int value,
                                   bool performSanityCheck = true);

}  // namespace Korvane::Tools::KVAnimatorExtensions
