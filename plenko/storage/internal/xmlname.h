#pragma once

#include <string>

namespace plenko {

/// True when name, read as UTF-8, is an XML element name that TinyXML also
/// reads back whole: a letter, "_" or a non-ASCII name character first, then
/// also digits, ".", "-", ":" and the other name characters of XML 1.0.
/// A leading ":" is valid XML but TinyXML does not read it, so it is refused.
bool isXmlElementName(const std::string& name);

} // namespace plenko
