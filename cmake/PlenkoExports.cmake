# The library's interface is exactly the engine's classes, all in namespace plenko (every class
# declared PLENKO_API), the undecorated getName and getVersion, the two
# logging functions and the level setter and getter, and the random-number
# functions. Hidden visibility does
# most of it; the version script
# also keeps out template instantiations of the standard library that would
# otherwise leak into the dynamic symbol table.
function(plenko_limit_exports target headers)
    set(classes)
    foreach(header ${headers})
        file(STRINGS ${header} declarations REGEX "class PLENKO_API [A-Za-z0-9_]+")
        foreach(declaration ${declarations})
            string(REGEX MATCH "class PLENKO_API ([A-Za-z0-9_]+)" matched "${declaration}")
            list(APPEND classes ${CMAKE_MATCH_1})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES classes)
    list(SORT classes)

    # In version scripts a glob cannot hold a blank, so '?' stands for it.
    set(script "{\n  global:\n    getName;\n    getVersion;\n    extern \"C++\" {\n")
    string(APPEND script "      \"plenko::log(char const*, ...)\";\n      \"plenko::log1(char const*, ...)\";\n")
    string(APPEND script "      \"plenko::setLogLevel(plenko::LogLevel)\";\n      \"plenko::getLogLevel()\";\n")
    string(APPEND script "      \"plenko::random()\";\n      \"plenko::randomInt(int, int)\";\n")
    string(APPEND script "      \"plenko::randomFloat(float, float)\";\n")
    string(APPEND script "      \"plenko::setRandomSeed(unsigned long)\";\n      \"plenko::getRandomSeed()\";\n")
    foreach(class ${classes})
        set(qualified plenko::${class})
        string(APPEND script "      ${qualified}::*;\n      typeinfo?for?${qualified};\n      typeinfo?name?for?${qualified};\n")
        string(APPEND script "      vtable?for?${qualified};\n      non-virtual?thunk?to?${qualified}::*;\n")
        string(APPEND script "      virtual?thunk?to?${qualified}::*;\n")
    endforeach()
    string(APPEND script "    };\n  local:\n    *;\n};\n")
    set(map ${CMAKE_BINARY_DIR}/plenko-exports.map)
    file(WRITE ${map}.new "${script}")
    file(COPY_FILE ${map}.new ${map} ONLY_IF_DIFFERENT)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
