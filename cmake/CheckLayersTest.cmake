# Shows that the layer check catches what it is for: each case plants one file in a fresh
# temporary tree, runs cmake/CheckLayers.cmake on it and compares the verdict.
#   cmake -DZV_WORK=<scratch folder> -P cmake/CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ZV_WORK)
  message(FATAL_ERROR "CheckLayersTest: pass -DZV_WORK=<scratch folder>")
endif()
set(checker "${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake")
set(failures)

# check_case(NAME EXPECT FILE TEXT [MESSAGE]): EXPECT is pass or fail; on fail the report must name
# the planted file and contain MESSAGE. The files listed in ZV_ALSO ("path|text;...") are planted beside it.
function(check_case name expect file text)
  set(tree "${ZV_WORK}/${name}")
  file(REMOVE_RECURSE "${tree}")
  foreach(also ${ZV_ALSO})
    string(FIND "${also}" "|" bar)
    string(SUBSTRING "${also}" 0 ${bar} also_file)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${also}" ${bar} -1 also_text)
    file(WRITE "${tree}/${also_file}" "${also_text}")
  endforeach()
  # Every tree holds the same clean neighbour, so a pass means the planted file was read and accepted.
  file(WRITE "${tree}/core/events/Event.h" "#pragma once\n#include \"platform/log/Log.h\"\n#include <vector>\n")
  file(WRITE "${tree}/${file}" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DZV_ROOT=${tree} -P "${checker}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(report "${out}${err}")
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${report}")
  if(expect STREQUAL "pass" AND NOT result EQUAL 0)
    set(failures "${failures}\n${name}: expected to pass, the check said: ${report}" PARENT_SCOPE)
  elseif(expect STREQUAL "fail")
    if(result EQUAL 0)
      set(failures "${failures}\n${name}: expected the check to fail, it passed" PARENT_SCOPE)
    elseif(NOT flat MATCHES "${file}" OR (ARGC GREATER 4 AND NOT flat MATCHES "${ARGV4}"))
      set(failures "${failures}\n${name}: the report does not name ${file} (${ARGV4}): ${report}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

check_case(upward_include fail platform/scene/Scene.cpp
  "#include \"platform/scene/Scene.h\"\n#include \"game/balls/Ball.h\"\n" "above platform")
check_case(upward_include_indented fail tools/helpers/KVDebug.h
  "#pragma once\n  #  include \"engine/health/Health.h\"\n" "above tools")
check_case(upward_include_in_test fail tests/engine/health/Health_test.cpp
  "#include \"engine/health/Health.h\"\n#include \"game/data/GameDataStore.h\"\n" "above engine")
check_case(downward_includes pass game/balls/Ball.cpp
  "#include \"platform/scene/Scene.h\"\n#include \"core/events/EventRegister.h\"\n#include \"engine/health/Health.h\"\n")
check_case(app_includes_every_layer pass app/zentrovan/App.cpp
  "#include \"game/Game.h\"\n#include \"platform/log/Log.h\"\n")
# The two games stand side by side over play/: each uses play/, neither includes the other.
check_case(game_uses_play pass game/BallsRunner.cpp "#include \"play/GameRunner.h\"\n")
check_case(arena_uses_play pass tests/arena/ArenaSession_test.cpp "#include \"play/HeadlessSession.h\"\n")
check_case(arena_includes_game fail arena/ArenaReferee.cpp
  "#include \"game/balls/Ball.h\"\n" "arena/ and game/ are sibling games")
check_case(game_includes_arena fail game/Game.cpp
  "#include \"arena/ArenaSession.h\"\n" "game/ and arena/ are sibling games")
check_case(play_includes_a_game fail play/HeadlessSession.cpp
  "#include \"game/Game.h\"\n" "above play")
check_case(sdl_outside_backends fail engine/input/InputManager.cpp
  "#include <SDL2/SDL.h>\n" "outside platform/backends/")
check_case(gl_outside_backends fail platform/graphics/Material.cpp
  "#include <GL/gl.h>\n" "outside platform/backends/")
check_case(sdl_in_backends pass platform/backends/SdlWindow.cpp
  "#include <SDL.h>\n#include <GL/glcorearb.h>\n")
check_case(bullet_outside_detail fail platform/physics/PhysicsWorld.cpp
  "#include <btBulletDynamicsCommon.h>\n" "outside platform/physics/detail/")
check_case(bullet_header_folder_outside_detail fail platform/math/Vector3.h
  "#include <LinearMath/btVector3.h>\n" "outside platform/physics/detail/")
check_case(bullet_in_detail pass platform/physics/detail/Bullet.h
  "#pragma once\n#include <btBulletDynamicsCommon.h>\n")
check_case(benchmark_baseline_library pass bench/platform/physics.cpp
  "#include <btBulletDynamicsCommon.h>\n#include \"platform/physics/PhysicsWorld.h\"\n")
check_case(benchmark_upward_include fail bench/tools/save_files.cpp
  "#include \"game/data/GameDataStore.h\"\n" "above tools")

set(ZV_ALSO "platform/ui/Canvas.cpp|#include \"platform/render/RenderQueue.h\"\n")
check_case(folders_one_way pass platform/graphics/Material.cpp "#include \"platform/render/RenderQueue.h\"\n")
check_case(folders_both_ways fail platform/render/RenderQueue.cpp
  "#include \"platform/ui/Canvas.h\"\n" "platform/render/ and platform/ui/ include each other")
# The data folder reads files into the scene's objects; the scene must not reach back for them.
set(ZV_ALSO "platform/data/SceneLoader.cpp|#include \"platform/scene/SceneHost.h\"\n")
check_case(data_reads_into_scene pass platform/data/AssetLibrary.cpp "#include \"platform/scene/Template.h\"\n")
check_case(scene_reaches_into_data fail platform/scene/Engine.cpp
  "#include \"platform/data/AssetLibrary.h\"\n" "platform/data/ and platform/scene/ include each other")
# Feedback plays sounds through the audio folder; audio must not reach back for feedback.
set(ZV_ALSO "platform/feedback/FeedbackSystem.cpp|#include \"platform/audio/AudioSubsystem.h\"\n")
check_case(audio_reaches_into_feedback fail platform/audio/AudioSubsystem.cpp
  "#include \"platform/feedback/FeedbackSystem.h\"\n" "platform/audio/ and platform/feedback/ include each other")
# The backends implement the render folder's device; the render folder must not pick one of them.
set(ZV_ALSO "platform/backends/GlRenderDevice.h|#include \"platform/render/RenderDevice.h\"\n")
check_case(render_reaches_into_backends fail platform/render/RenderSystem.cpp
  "#include \"platform/backends/GlRenderDevice.h\"\n" "platform/backends/ and platform/render/ include each other")
# Any two folders of platform/, not only the drawing ones: sounds are read through the resources cache.
set(ZV_ALSO "platform/audio/AudioClip.cpp|#include \"platform/resources/Resources.h\"\n")
check_case(resources_reaches_into_audio fail platform/resources/Resources.h
  "#pragma once\n#include \"platform/audio/AudioClip.h\"\n" "platform/audio/ and platform/resources/ include each other")
unset(ZV_ALSO)


# A detail/ header is private to the folder that holds it (and its subfolders and tests).
check_case(detail_header_from_another_folder fail platform/audio/AudioSystem.cpp
  "#include \"platform/core/detail/FallbackSlot.h\"\n" "private to platform/core/")
check_case(detail_header_from_another_layer fail game/balls/Ball.cpp
  "#include \"engine/ai/detail/BrainTarget.h\"\n" "private to engine/ai/")
check_case(detail_header_from_another_folders_test fail tests/platform/audio/AudioSystem_test.cpp
  "#include \"platform/scene/detail/HookMask.h\"\n" "private to platform/scene/")
check_case(detail_header_in_its_folder pass platform/core/Object.h
  "#pragma once\n#include \"platform/core/detail/HandleTable.h\"\n")
check_case(detail_header_in_a_subfolder pass engine/ai/decisions/AIDecisionDistanceToTarget.cpp
  "#include \"engine/ai/detail/BrainTarget.h\"\n")
check_case(detail_header_in_its_test pass tests/platform/scene/HookDispatch_test.cpp
  "#include \"platform/scene/detail/HookMask.h\"\n")
# A header that brings in Bullet, SDL or GL, directly or through other headers, stays behind the
# library's fence.
set(ZV_ALSO "platform/physics/detail/Bullet.h|#pragma once\n#include <btBulletDynamicsCommon.h>\n"
            "platform/physics/detail/WorldImpl.h|#pragma once\n#include \"platform/physics/detail/Bullet.h\"\n")
check_case(bullet_through_headers fail platform/physics/PhysicsBody.cpp
  "#include \"platform/physics/detail/WorldImpl.h\"\n" "which brings in Bullet, outside platform/physics/detail/")
check_case(bullet_through_headers_in_detail pass platform/physics/detail/WorldQueries.cpp
  "#include \"platform/physics/detail/WorldImpl.h\"\n")
check_case(bullet_through_headers_in_a_benchmark pass bench/game/GameBench.h
  "#pragma once\n#include \"platform/physics/detail/WorldImpl.h\"\n")
set(ZV_ALSO "platform/backends/GlDevice.h|#pragma once\n#include <GL/glcorearb.h>\n")
check_case(gl_through_a_header fail platform/render/RenderSystem.cpp
  "#include \"platform/backends/GlDevice.h\"\n" "which brings in SDL or GL, outside platform/backends/")
unset(ZV_ALSO)

# Every layer's folders, not only platform/'s: the balls must not reach back into the upgrades.
set(ZV_ALSO "game/upgrades/UpgradeManager.cpp|#include \"game/balls/BallsManager.h\"\n")
check_case(game_folders_one_way pass game/menu/InGameMenu.cpp "#include \"game/upgrades/UpgradeManager.h\"\n")
check_case(game_folders_both_ways fail game/balls/Ball.cpp
  "#include \"game/upgrades/UpgradeManager.h\"\n" "game/balls/ and game/upgrades/ include each other")
set(ZV_ALSO "tools/input/KVInputAction.cpp|#include \"tools/helpers/KVMaths.h\"\n")
check_case(tools_folders_both_ways fail tools/helpers/KVMaths.cpp
  "#include \"tools/input/KVInputAction.h\"\n" "tools/helpers/ and tools/input/ include each other")
# A test may include any folders of the layer it tests: only sources are held to one way.
set(ZV_ALSO "engine/weapons/Weapon.cpp|#include \"engine/health/Health.h\"\n")
check_case(tests_span_folders pass tests/engine/health/Health_test.cpp
  "#include \"engine/health/Health.h\"\n#include \"engine/weapons/Weapon.h\"\n")
# Longer circles too: balls -> upgrades -> data -> balls, each link one way.
set(ZV_ALSO "game/balls/Ball.cpp|#include \"game/upgrades/UpgradesInfo.h\"\n"
            "game/upgrades/UpgradeManager.cpp|#include \"game/data/GameDataManager.h\"\n")
check_case(game_folders_chain pass game/menu/InGameMenu.cpp "#include \"game/balls/Ball.h\"\n")
check_case(game_folders_circle fail game/data/GameDataManager.cpp "#include \"game/balls/BallState.h\"\n"
  "game/balls/, game/data/, game/upgrades/ include one another in a circle")
unset(ZV_ALSO)

file(REMOVE_RECURSE "${ZV_WORK}")
if(failures)
  message(FATAL_ERROR "Layer check cases failed:${failures}")
endif()
message(STATUS "Layer check cases: all verdicts as expected")
