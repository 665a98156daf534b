# One helper per kind of target, so that warnings, sanitizers and output folders are set in one place.

set(VKR_ADD_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/AddTestSuites.cmake")

set(VKR_WARNINGS -Wall -Wextra)
if(VKR_WERROR)
  list(APPEND VKR_WARNINGS -Werror)
endif()

# Shared objects resolve every symbol when they are linked; in the fuzz build clang's sanitizer runtimes live only in
# the harness, so there they leave those symbols to it.
if(VKR_FUZZ)
  set(VKR_NO_UNDEFINED "")
else()
  set(VKR_NO_UNDEFINED -Wl,--no-undefined)
endif()

function(vkr_apply_common target)
  target_compile_options(${target} PRIVATE ${VKR_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    VKR_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    VKR_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    VKR_VERSION_PATCH=${PROJECT_VERSION_PATCH}
    VKR_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
  if(VKR_FUZZ)
    # Every library the harnesses reach carries libFuzzer's coverage counters; only the harnesses link its main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(VKR_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# vkr_add_library(name [SHARED] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
function(vkr_add_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vkr_apply_common(${name})
endfunction()

# vkr_keep_from_linking(target library ...): fails the configure when the target links any of the libraries, itself or
# through a library it links, so that a layer never reaches up to them (with them out of its links, a stray include
# of theirs fails to build). Checked once every target of the build is defined.
function(vkr_keep_from_linking target)
  string(JOIN " " libraries ${ARGN})
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL vkr_check_links_now [[${target}]] ${libraries})")
endfunction()

function(vkr_check_links_now target)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    string(MAKE_C_IDENTIFIER "${current}" key)
    if(current IN_LIST ARGN)
      set(path "${current}")
      while(DEFINED "via_${key}")
        set(path "${via_${key}} -> ${path}")
        string(MAKE_C_IDENTIFIER "${via_${key}}" key)
      endwhile()
      message(FATAL_ERROR "${target} must not link ${current}, yet it does: ${path}")
    endif()
    if(NOT TARGET "${current}")
      continue()
    endif()
    get_target_property(aliased "${current}" ALIASED_TARGET)
    set(linked "")
    if(aliased)
      set(linked "${aliased}")
    else()
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(values "${current}" ${property})
        if(values)
          list(APPEND linked ${values})
        endif()
      endforeach()
    endif()
    foreach(library IN LISTS linked)
      # A static library's private links reach its users as $<LINK_ONLY:...>; links made from another folder are
      # marked with ::@ entries.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
      if(library STREQUAL "" OR library MATCHES "^(::@|\\$<)")
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${library}" linkedKey)
      if(NOT library IN_LIST seen AND NOT DEFINED "via_${linkedKey}")
        set("via_${linkedKey}" "${current}")
      endif()
      list(APPEND pending "${library}")
    endforeach()
  endwhile()
endfunction()

# vkr_add_executable(name SOURCES ... DEPS ...)
function(vkr_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  vkr_apply_common(${name})
endfunction()

# vkr_add_plugin(name [OUTPUT_DIR dir] SOURCES ... DEPS ...): a module in plugins/ beside the executable
# (or in OUTPUT_DIR, for test modules) whose static copies of our libraries stay private to it.
function(vkr_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR "${VKR_PLUGIN_DIR}")
    # The program's own plug-ins, which a test program's application folder lays out too.
    set_property(GLOBAL APPEND PROPERTY VKR_PROGRAM_PLUGINS ${name})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIR}"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL ${VKR_NO_UNDEFINED})
  vkr_apply_common(${name})
endfunction()

# A GoogleTest binary in bin/ (or in WORKING_DIRECTORY, which its tests then run in) linked with the given test
# main, run through env with the given environment. Each of its suites is one CTest test whose tests share a process,
# so that the start of a sanitized process and the set-up of Qt and the database engine count once per suite rather
# than once per test. The suites are listed once the program is linked (AddTestSuites.cmake).
function(vkr_add_test_binary name main environment)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK;WORKING_DIRECTORY" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY "${VKR_BIN_DIR}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${main} GTest::gtest GTest::gmock)
  vkr_apply_common(${name})
  # Every suite runs in a process of its own, so the start-up counts: a position-dependent executable
  # needs none of the 200,000 or so relocations that the loader would otherwise apply at each start.
  target_link_options(${name} PRIVATE -no-pie)

  find_program(VKR_ENV_PROGRAM env REQUIRED)
  set(command "${VKR_ENV_PROGRAM}" ${environment} "$<TARGET_FILE:${name}>")
  set(command_text "")
  foreach(word IN LISTS command)
    string(APPEND command_text " [==[${word}]==]")
  endforeach()
  # The test main exits with 77 when tests were skipped and none failed.
  set(properties_text "WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==] TIMEOUT 900 SKIP_RETURN_CODE 77")
  if(ARG_RESOURCE_LOCK)
    string(APPEND properties_text " RESOURCE_LOCK ${ARG_RESOURCE_LOCK}")
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  file(GENERATE OUTPUT "${base}_suite_parameters.cmake" CONTENT
"set(TEST_LIST_COMMAND [===[${command}]===])
set(TEST_COMMAND_TEXT [===[${command_text}]===])
set(TEST_PROPERTIES_TEXT [===[${properties_text}]===])
set(TEST_WORKING_DIRECTORY [===[${ARG_WORKING_DIRECTORY}]===])
set(CTEST_FILE [===[${base}_suites.cmake]===])
")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DPARAMETERS=${base}_suite_parameters.cmake" -P "${VKR_ADD_TEST_SUITES_SCRIPT}"
    BYPRODUCTS "${base}_suites.cmake"
    VERBATIM)
  file(WRITE "${base}_suites_include.cmake"
"if(EXISTS [==[${base}_suites.cmake]==])
  include([==[${base}_suites.cmake]==])
else()
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()

# vkr_add_test(name [RESOURCE_LOCK lock] SOURCES ... DEPS ...): a GoogleTest binary on the plain test main; its
# suites hold the CTest resource lock, when given, one at a time with every other test that holds it.
function(vkr_add_test name)
  vkr_add_test_binary(${name} vkr_test_main "${VKR_TEST_ENVIRONMENT}" ${ARGN})
endfunction()

# vkr_add_widget_test(name [REAL_DISPLAY] SOURCES ... DEPS ...): a GoogleTest binary on the widget test main
# (tests/support/WidgetTestMain.cpp), offscreen unless REAL_DISPLAY asks for an X server of its own (xvfb-run).
function(vkr_add_widget_test name)
  cmake_parse_arguments(ARG "REAL_DISPLAY" "" "" ${ARGN})
  set(environment ${VKR_TEST_ENVIRONMENT})
  if(ARG_REAL_DISPLAY)
    find_program(VKR_XVFB_RUN xvfb-run REQUIRED)
    list(FILTER environment EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    list(APPEND environment "VKR_TEST_REAL_DISPLAY=1" "${VKR_XVFB_RUN}" "-a")
    # One at a time: each starts an X server of its own and the map a web engine, which together starve a small
    # machine.
    set(lock RESOURCE_LOCK real_display)
  endif()
  vkr_add_test_binary(${name} vkr_widget_test_main "${environment}" ${lock} ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# vkr_add_app_folder_test(name SOURCES ... DEPS ...): a GoogleTest binary on the plain test main (the program start
# makes the application object) built into a folder of its own, apps/<name>/ under the build tree, laid out as the
# program's folder: links to the program's plug-ins in plugins/, to the loader and detection libraries and to Help/,
# and empty devices/, logs/ and Cases/. Whatever the program finds beside its executable is the test's own there.
# Its tests run in that folder on an X server of their own (xvfb-run) with the xcb platform, one at a time with the
# other tests on a real display.
function(vkr_add_app_folder_test name)
  set(folder "${CMAKE_BINARY_DIR}/apps/${name}")
  find_program(VKR_XVFB_RUN xvfb-run REQUIRED)
  # Appended, so that the suite's sanitizer settings stay; the later platform assignment wins.
  set(environment ${VKR_TEST_ENVIRONMENT} "QT_QPA_PLATFORM=xcb" "${VKR_XVFB_RUN}" "-a")
  vkr_add_test_binary(${name} vkr_test_main "${environment}" RESOURCE_LOCK real_display WORKING_DIRECTORY "${folder}"
    ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")

  get_property(plugins GLOBAL PROPERTY VKR_PROGRAM_PLUGINS)
  set(libraries oblin fentrix)
  set(commands
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}/plugins" "${folder}/devices" "${folder}/logs"
      "${folder}/Cases"
    COMMAND "${CMAKE_COMMAND}" -E create_symlink "${VKR_BIN_DIR}/Help" "${folder}/Help")
  foreach(plugin IN LISTS plugins)
    list(APPEND commands COMMAND "${CMAKE_COMMAND}" -E create_symlink "$<TARGET_FILE:${plugin}>"
      "${folder}/plugins/$<TARGET_FILE_NAME:${plugin}>")
  endforeach()
  foreach(library IN LISTS libraries)
    list(APPEND commands COMMAND "${CMAKE_COMMAND}" -E create_symlink "$<TARGET_FILE:${library}>"
      "${folder}/$<TARGET_FILE_NAME:${library}>")
  endforeach()
  add_custom_target(${name}_folder ${commands} VERBATIM)
  add_dependencies(${name}_folder ${plugins} ${libraries} manuals)
  add_dependencies(${name} ${name}_folder)
endfunction()

# vkr_add_fuzz_harness(name [RUNS n] SOURCES ... DEPS ...): one libFuzzer entry (LLVMFuzzerTestOneInput) whose
# corpus is fuzz/corpus/<name>. With VKR_FUZZ it links libFuzzer, and scripts/fuzz.sh runs it for at most RUNS
# iterations (10^6 unless given); otherwise it links the replay main and replays the corpus as one CTest test, so
# the sanitizer build checks every seed and every input that once failed.
function(vkr_add_fuzz_harness name)
  cmake_parse_arguments(ARG "" "RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 1000000)
  endif()
  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} vkr_fuzz_support)
  vkr_apply_common(${target})
  set(corpus "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
  if(VKR_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY VKR_FUZZ_HARNESSES "${name} ${ARG_RUNS}")
    add_dependencies(fuzz_harnesses ${target})
  else()
    target_link_libraries(${target} PRIVATE vkr_fuzz_replay_main)
    target_link_options(${target} PRIVATE -no-pie)
    find_program(VKR_ENV_PROGRAM env REQUIRED)
    add_test(NAME fuzz.${name} COMMAND "${VKR_ENV_PROGRAM}" ${VKR_TEST_ENVIRONMENT} $<TARGET_FILE:${target}> "${corpus}"
      WORKING_DIRECTORY "${VKR_BIN_DIR}")
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
