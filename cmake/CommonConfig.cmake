# Settings shared by every target: link rol_common and nothing else is needed.
add_library(rol_common INTERFACE)
target_include_directories(rol_common INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_features(rol_common INTERFACE cxx_std_17)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(rol_common INTERFACE -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual)
    if(ROL_WERROR)
        target_compile_options(rol_common INTERFACE -Werror)
    endif()
endif()
if(ROL_SANITIZE)
    target_compile_options(rol_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
    target_link_options(rol_common INTERFACE -fsanitize=address,undefined)
endif()
if(ROL_BUILD_FUZZ)
    # Coverage for the fuzzer in every library; the targets add the driver.
    target_compile_options(rol_common INTERFACE -fsanitize=fuzzer-no-link)
endif()
