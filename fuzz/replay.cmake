# The fuzz targets built without libFuzzer, each replaying its corpus
# (fuzz/corpus/NAME) as a test on every run. Included by tests/CMakeLists.txt.
set(ROL_REPLAY_LIBS_datafile rol_model)
set(ROL_REPLAY_LIBS_rerizi rol_config)
set(ROL_REPLAY_LIBS_xml rol_remote)
set(ROL_REPLAY_LIBS_protocol rol_remote)
set(ROL_REPLAY_LIBS_http rol_live)
foreach(name datafile rerizi xml protocol http)
    add_executable(replay_${name} ${PROJECT_SOURCE_DIR}/fuzz/fuzz_${name}.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay.cpp)
    target_link_libraries(replay_${name} PRIVATE ${ROL_REPLAY_LIBS_${name}})
    add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS core TIMEOUT 60)
endforeach()
