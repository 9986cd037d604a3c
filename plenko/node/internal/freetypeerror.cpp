#include "plenko/node/internal/freetypeerror.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace plenko {

namespace {

struct FreetypeError {
    int code;
    const char* text;
};

// The library is built without its error texts (FT_Error_String gives
// null), so the table is made from FreeType's error list, as its
// documentation shows.
// clang-format off
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FreetypeError kErrors[] =
#include FT_ERRORS_H
// clang-format on

} // namespace

const char* freetypeErrorText(int code)
{
    for (const FreetypeError& error : kErrors) {
        if (error.text && error.code == code)
            return error.text;
    }
    return "unknown error";
}

} // namespace plenko
