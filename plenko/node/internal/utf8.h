#pragma once

#include <string>

namespace plenko {

// Label strings arrive as UTF-8 bytes; glyphs are looked up by UTF-16 code
// unit, the unit the labels were designed around.
//
// Decodes bytes into UTF-16 code units. ASCII comes out unchanged; code
// points above U+FFFF become surrogate pairs. Every maximal ill-formed
// subsequence (stray continuation byte, truncated sequence, overlong form,
// encoded surrogate, value above U+10FFFF) becomes one U+FFFD, and decoding
// resumes at the first byte that could not belong to it. Never reads past
// the end of the input.
std::u16string decodeUtf8(const std::string& bytes);

} // namespace plenko
